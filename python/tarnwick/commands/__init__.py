"""The sub-commands of the ``tarnwick`` command line, one module each."""
