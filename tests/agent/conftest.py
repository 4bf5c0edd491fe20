"""Fixtures of the agent tests: the test app on 127.0.0.1 and agents on it."""

import dataclasses

import pytest

from tarnwick import WebAgent

from agent_app import AppServer


@pytest.fixture(scope="session")
def app_url():
    server = AppServer()
    yield server.url
    server.close()


@pytest.fixture
def open_agent(app_url):
    """open_agent("forms.html", timeout=2) -> a WebAgent on that page, closed
    after the test."""
    agents = []

    def open_(page: str = "", timeout: float = 3, **options):
        # The page loads with the usual timeout; steps then get the one asked
        # for, however short.
        agent = WebAgent(url=app_url + page, **options)
        agents.append(agent)
        agent.options = dataclasses.replace(agent.options, timeout=timeout)
        return agent

    yield open_
    for agent in agents:
        agent.close()
