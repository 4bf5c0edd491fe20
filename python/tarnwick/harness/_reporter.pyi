"""Result collection and HTML rendering of tarnwick's pytest reporter."""

import tarnwick.records


def collect(results: list[tarnwick.records.ResultRecord], report: object) -> None:
    """
    Append the result record of one phase report to `results` when that phase is recorded.
    """

def extract_message(report: object) -> str:
    """The failure message of a phase report."""

def attempt_of(report: object) -> tarnwick.records.Attempt | None:
    """The record of the failed attempt a rerun report stands for, else None."""

def render(results: list[tarnwick.records.ResultRecord], steps: dict[str, list[tarnwick.records.StepRecord]] | None, elapsed: float, attempts: dict[str, list[tarnwick.records.Attempt]] | None = None, end: tarnwick.records.RunEnd | None = None) -> str:
    """
    The whole HTML report for `results`, the steps map, the run's elapsed seconds, the earlier attempts of tests run again and how the run ended.
    """
