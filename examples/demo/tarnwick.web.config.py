# Project configuration of the demo, read when tarnwick runs from this folder.
# There is no URL here: conftest.py starts the shop on a free port and points
# the agents at it. To test a shop you started yourself
# (`python shop_server.py --port 8000`), pass --url http://127.0.0.1:8000/.
SCREENSHOTS_ON_FAILURE = True
RESULT_DIR = "report"
