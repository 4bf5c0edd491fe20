"""``tarnwick explain STEP --url URL``: what the agent would do with one step
on a page, resolved once without acting, printed as indented JSON.

Exit codes: 0 explained (a step the parser rejects is explained too: its
"reason" says why), 1 the agent failed on the step, 2 the page could not be
opened.
"""

from __future__ import annotations

import json
import sys

from tarnwick.commands.output import write_line


def _first_line(error: BaseException) -> str:
    # Playwright's messages end in a call log; its first line says what failed.
    return (str(error).strip().splitlines() or [type(error).__name__])[0]


def run_explain(step: str, url: str, out=None, err=None) -> int:
    from playwright.sync_api import Error as BrowserError

    from tarnwick import StepFailed, WebAgent
    from tarnwick.agent.loading import PageNotLoaded

    out = out or sys.stdout
    err = err or sys.stderr
    try:
        agent = WebAgent(url=url)
    except PageNotLoaded as e:  # says the address and why, in words
        write_line(err, f"tarnwick explain: {e}")
        return 2
    except BrowserError as e:
        write_line(err, f"tarnwick explain: cannot open {url}: {_first_line(e)}")
        return 2
    try:
        explanation = agent.explain(step)
    except (StepFailed, ValueError, BrowserError) as e:
        write_line(err, f"tarnwick explain: {e}")
        return 1
    finally:
        agent.close()
    # default=str: a value JSON has no form for is shown, never a crash.
    write_line(out, json.dumps(explanation, indent=2, ensure_ascii=False, default=str))
    return 0
