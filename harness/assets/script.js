function filter(status, btn) {
  document.querySelectorAll('.filter-btn').forEach(function (b) { b.classList.remove('active'); });
  btn.classList.add('active');
  document.querySelectorAll('.test-row').forEach(function (row) {
    if (status !== 'all' && row.dataset.status !== status) row.classList.add('hidden');
    else row.classList.remove('hidden');
  });
  document.querySelectorAll('.file-group').forEach(function (group) {
    var visible = group.querySelectorAll('.test-row:not(.hidden)').length;
    if (visible === 0) group.classList.add('hidden');
    else group.classList.remove('hidden');
  });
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
