"""Best CPU time (user + system, in seconds) of ROUNDS runs of a command, from
the kernel's per-process accounting (microseconds, where time(1) gives
hundredths). Usage: cpu_seconds.py ROUNDS COMMAND..."""
import os
import sys


def cpu(command):
    pid = os.fork()
    if pid == 0:
        quiet = os.open(os.devnull, os.O_WRONLY)
        os.dup2(quiet, 1)
        os.dup2(quiet, 2)
        try:
            os.execvp(command[0], command)
        finally:
            os._exit(127)
    _, _, usage = os.wait4(pid, 0)
    return usage.ru_utime + usage.ru_stime


rounds = int(sys.argv[1])
print(f"{min(cpu(sys.argv[2:]) for _ in range(rounds)):.4f}")
