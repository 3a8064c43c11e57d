#!/usr/bin/env python3
"""Keys and the pointer sent through XTEST (libXtst, through ctypes) at exact times, as a keyboard,
a mouse or a finger on a touch screen sends them:
  xtest-keys.py hold KEY SECONDS       the key down, held, then up;
  xtest-keys.py press KEY RATE SECONDS the key pressed and released RATE times a second;
  xtest-keys.py drag X0 Y0 X1 Y1 SECONDS STEPS [REST]
                                       the left button pressed at (X0, Y0), the pointer moved to
                                       (X1, Y1) in STEPS even moves over SECONDS, then REST seconds
                                       still (default 0: a flick), then released;
  xtest-keys.py wheel X Y BUTTON COUNT RATE
                                       COUNT notches of the wheel (BUTTON 4 up, 5 down) at (X, Y),
                                       RATE a second.
Points are on the whole screen. Prints the time of each press, or of each move with the pointer's
x (drag), one a line. The X server's auto-repeat applies to a held key."""
import ctypes, sys, time
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
dpy = x11.XOpenDisplay(None)
if not dpy:
    sys.exit("no display")

def button(number, down):
    xtst.XTestFakeButtonEvent(dpy, number, 1 if down else 0, 0)
    x11.XFlush(dpy)

def move(x, y):
    xtst.XTestFakeMotionEvent(dpy, -1, int(round(x)), int(round(y)), 0)
    x11.XFlush(dpy)

def at_times(count, rate, action):
    start = time.monotonic()
    for i in range(count):
        time.sleep(max(0.0, start + i / rate - time.monotonic()))
        action(i)

mode = sys.argv[1]
if mode in ("hold", "press"):
    code = x11.XKeysymToKeycode(dpy, x11.XStringToKeysym(sys.argv[2].encode()))
    def key(down):
        xtst.XTestFakeKeyEvent(dpy, code, 1 if down else 0, 0)
        x11.XFlush(dpy)
    if mode == "hold":
        print("%.6f" % time.time()); key(True); time.sleep(float(sys.argv[3])); key(False)
    else:
        def tap(i):
            print("%.6f" % time.time()); key(True); key(False)
        at_times(int(float(sys.argv[3]) * float(sys.argv[4])), float(sys.argv[3]), tap)
elif mode == "drag":
    x0, y0, x1, y1, seconds = (float(a) for a in sys.argv[2:7])
    steps = int(sys.argv[7])
    rest = float(sys.argv[8]) if len(sys.argv) > 8 else 0.0
    move(x0, y0); x11.XSync(dpy, 0); time.sleep(0.05)
    print("%.6f %d" % (time.time(), x0)); button(1, True)
    def step(i):
        f = (i + 1) / steps
        x = x0 + (x1 - x0) * f
        move(x, y0 + (y1 - y0) * f)
        print("%.6f %d" % (time.time(), round(x)))
    at_times(steps, steps / seconds if seconds > 0 else 1000.0, step)
    time.sleep(rest)
    button(1, False)
elif mode == "wheel":
    x, y, number, count, rate = float(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]), float(sys.argv[6])
    move(x, y); x11.XSync(dpy, 0); time.sleep(0.05)
    def notch(i):
        print("%.6f" % time.time()); button(number, True); button(number, False)
    at_times(count, rate, notch)
else:
    sys.exit("unknown mode: " + mode)
x11.XSync(dpy, 0)
