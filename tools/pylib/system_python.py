"""Imports Debian's Python packages for a tool, handing the run over to the system interpreter when
the python3 on PATH (pyenv, venv) does not see them."""

import importlib
import os
import sys

SYSTEM = "/usr/bin/python3"


def require(tool, packages, modules):
    """Imports every module named in modules; if one is missing, runs the tool again under the system
    interpreter (where Debian installs them), or exits naming the packages to install."""
    try:
        for module in modules:
            importlib.import_module(module)
    except ImportError:
        if os.path.exists(SYSTEM) and os.path.realpath(sys.executable) != os.path.realpath(SYSTEM):
            os.execv(SYSTEM, [SYSTEM] + sys.argv)
        sys.exit("%s needs %s (apt-get install %s)" % (tool, " and ".join(packages), " ".join(packages)))
