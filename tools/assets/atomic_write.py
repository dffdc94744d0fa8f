"""Writing an output file whole or not at all, for the asset generators and their tools.

The bytes go to a temporary file in the target's own folder (so the rename stays on one file
system) and that file is renamed over the target only once it is complete and closed. A run
that fails or is interrupted removes the temporary file and leaves the target as it was. The
finished file is readable by all (0644), as a committed asset should be.

The generators are run as scripts from any working directory; each puts this folder on
sys.path before importing this module.
"""

import contextlib
import os
import tempfile


@contextlib.contextmanager
def atomic_output(path):
    """Yields a binary file to write `path`'s new contents into; replaces `path` with it when
    the block ends normally, and removes it (leaving `path` untouched) when the block raises."""
    directory = os.path.dirname(os.path.abspath(path))
    fd, tmp = tempfile.mkstemp(prefix="." + os.path.basename(path) + ".", suffix=".partial", dir=directory)
    try:
        with os.fdopen(fd, "wb") as f:
            yield f
        os.chmod(tmp, 0o644)
        os.replace(tmp, path)
    except BaseException:
        if os.path.exists(tmp):
            os.unlink(tmp)
        raise


def write_atomically(path, data):
    """Replaces `path` with the bytes `data`, whole or not at all."""
    with atomic_output(path) as f:
        f.write(data)
