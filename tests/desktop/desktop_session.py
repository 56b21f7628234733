"""A private desktop for one test process: an Xvfb screen, a session bus of
its own with the accessibility bus it starts, and the program under test,
all ended and removed when the session closes.

    with DesktopSession() as desktop:
        app = desktop.start(program, name="CorvaneShow")
        ...

Each session picks its own display and bus, so tests run side by side.
"""

import os
import shutil
import signal
import subprocess
import tempfile
import time


class DesktopError(Exception):
    pass


def wait_for(what, predicate, seconds=20.0, step=0.05):
    """Polls predicate until it gives a true value, which is returned."""
    deadline = time.monotonic() + seconds
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise DesktopError("timed out waiting for " + what)
        time.sleep(step)


class DesktopSession:
    def __init__(self, width=1024, height=768):
        self.width = width
        self.height = height
        self.processes = []
        self.work = None
        self.env = None

    def __enter__(self):
        self.work = tempfile.mkdtemp(prefix="corvane-desktop-")
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _spawn(self, args, env, **kwargs):
        process = subprocess.Popen(args, env=env, start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def _start(self):
        runtime = os.path.join(self.work, "runtime")
        os.mkdir(runtime, 0o700)
        config = os.path.join(self.work, "config")
        os.mkdir(config)
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.work,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": config,
            "XDG_DATA_HOME": os.path.join(self.work, "data"),
            "XDG_CACHE_HOME": os.path.join(self.work, "cache"),
            "LANG": "C.UTF-8",
        }
        for passed in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
            if passed in os.environ:
                env[passed] = os.environ[passed]

        # Xvfb chooses a free display and tells it on a pipe.
        read_end, write_end = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                     "%dx%dx24" % (self.width, self.height), "-nolisten", "tcp"],
                    env, pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                    stderr=open(os.path.join(self.work, "xvfb.log"), "w"))
        os.close(write_end)
        display = b""
        with os.fdopen(read_end, "rb") as pipe:
            deadline = time.monotonic() + 30
            while not display.endswith(b"\n") and time.monotonic() < deadline:
                chunk = pipe.read(1)
                if not chunk:
                    break
                display += chunk
        if not display.strip():
            raise DesktopError("Xvfb did not start: " + open(os.path.join(self.work, "xvfb.log")).read())
        env["DISPLAY"] = ":" + display.decode().strip()

        # A session bus of its own; the accessibility bus is started by it on
        # the first request, as on a desktop.
        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                          env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        address = bus.stdout.readline().decode().strip()
        if not address:
            raise DesktopError("dbus-daemon did not start")
        env["DBUS_SESSION_BUS_ADDRESS"] = address
        # The registry (at-spi2-registryd) comes up with the accessibility
        # bus; a reader finds both through the session bus.
        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env,
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.env = env
        wait_for("the accessibility bus", self._a11y_bus_up, 30)

    def _a11y_bus_up(self):
        result = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                                 "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                                env=self.env, capture_output=True, text=True)
        return result.returncode == 0 and "unix:" in result.stdout

    def start(self, args, extra_env=None, cwd=None):
        """Starts a program on this desktop with the platform's accessibility on."""
        env = dict(self.env)
        env["QT_QPA_PLATFORM"] = "xcb"
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        env["QT_ACCESSIBILITY"] = "1"
        env["NO_AT_BRIDGE"] = "0"
        if extra_env:
            env.update(extra_env)
        log = open(os.path.join(self.work, os.path.basename(args[0]) + ".log"), "w")
        return self._spawn(args, env, cwd=cwd, stdout=log, stderr=subprocess.STDOUT)

    def program_log(self, program):
        path = os.path.join(self.work, os.path.basename(program) + ".log")
        return open(path).read() if os.path.exists(path) else ""

    def run(self, args, **kwargs):
        return subprocess.run(args, env=self.env, **kwargs)

    def use_in_this_process(self):
        """Points this process's accessibility client at the session."""
        for key in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
            os.environ[key] = self.env[key]

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in reversed(self.processes):
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
            if process.stdout:
                process.stdout.close()
        self.processes = []
        if self.work:
            shutil.rmtree(self.work, ignore_errors=True)
            self.work = None
