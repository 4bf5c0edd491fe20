// What the reader asked to see: a status ('all', a status, or 'rerun' for
// tests that were run again) and a search text matched against test names.
var shown = { status: 'all', query: '' };
function rowShown(row) {
  var status = shown.status;
  var statusOk = status === 'all' ||
    (status === 'rerun' ? row.hasAttribute('data-reruns') : row.dataset.status === status);
  if (!statusOk) return false;
  if (!shown.query) return true;
  var name = (row.dataset.file + '::' + row.cells[1].textContent).toLowerCase();
  return name.indexOf(shown.query) !== -1;
}
function applyFilters() {
  document.querySelectorAll('.test-row').forEach(function (row) {
    var hide = !rowShown(row);
    row.classList.toggle('hidden', hide);
    // A failed test's reason belongs to its row.
    var next = row.nextElementSibling;
    if (next && next.classList.contains('reason-row')) next.classList.toggle('hidden', hide);
  });
  document.querySelectorAll('.file-group').forEach(function (group) {
    var visible = group.querySelectorAll('.test-row:not(.hidden)').length;
    if (visible === 0) group.classList.add('hidden');
    else group.classList.remove('hidden');
  });
}
function filter(status, btn) {
  document.querySelectorAll('.filter-btn').forEach(function (b) { b.classList.remove('active'); });
  btn.classList.add('active');
  shown.status = status;
  applyFilters();
}
function search(text) {
  shown.query = text.trim().toLowerCase();
  applyFilters();
}
function toggleGroup(header) {
  header.nextElementSibling.classList.toggle('collapsed-body');
  header.querySelector('.chevron').classList.toggle('collapsed');
}
function toggleSteps(id, btn) {
  var row = document.getElementById(id);
  var open = !row.classList.toggle('hidden');
  btn.textContent = open ? 'hide steps' : 'view steps';
  if (open) btn.classList.add('open');
  else btn.classList.remove('open');
  if (window.event) window.event.stopPropagation();
}
// A screenshot opens at full size over the page; a click or Escape closes it.
function openShot(src) {
  closeShot();
  var box = document.createElement('div');
  box.className = 'lightbox';
  box.setAttribute('role', 'dialog');
  box.setAttribute('aria-label', 'screenshot');
  var img = document.createElement('img');
  img.src = src;
  img.alt = 'screenshot';
  box.appendChild(img);
  box.addEventListener('click', closeShot);
  document.body.appendChild(box);
}
function closeShot() {
  var box = document.querySelector('.lightbox');
  if (box) box.remove();
}
document.addEventListener('keydown', function (e) {
  if (e.key === 'Escape') closeShot();
});
document.addEventListener('click', function (e) {
  var target = e.target;
  if (target.matches('.step-screenshot img')) {
    openShot(target.src);
  } else if (target.matches('.shot-btn')) {
    var steps = document.getElementById(target.dataset.steps);
    var shots = steps ? steps.querySelectorAll('.step-screenshot img') : [];
    var shot = shots[Number(target.dataset.shot)];
    if (shot) openShot(shot.src);
  }
});
