"""Result collection and HTML rendering of tarnwick's pytest reporter."""

import tarnwick.records


def collect(results: list[tarnwick.records.ResultRecord], report: object) -> None:
    """
    Append the result record of one phase report to `results` when that phase is recorded.
    """

def extract_message(report: object) -> str:
    """The failure message of a phase report."""

def render(results: list[tarnwick.records.ResultRecord], steps: dict[str, list[tarnwick.records.StepRecord]] | None, elapsed: float) -> str:
    """
    The whole HTML report for `results`, the steps map and the run's elapsed seconds.
    """
