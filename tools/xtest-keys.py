#!/usr/bin/env python3
"""Keys sent through XTEST (libXtst, through ctypes) at exact times, as a keyboard sends them:
  xtest-keys.py hold KEY SECONDS       the key down, held, then up;
  xtest-keys.py press KEY RATE SECONDS the key pressed and released RATE times a second.
Prints the time each press was sent, one a line. The X server's auto-repeat applies to a held key."""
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
dpy = x11.XOpenDisplay(None)
if not dpy:
    sys.exit("no display")
code = x11.XKeysymToKeycode(dpy, x11.XStringToKeysym(sys.argv[2].encode()))
def key(down):
    xtst.XTestFakeKeyEvent(dpy, code, 1 if down else 0, 0)
    x11.XFlush(dpy)
if sys.argv[1] == "hold":
    print("%.6f" % time.time()); key(True); time.sleep(float(sys.argv[3])); key(False)
else:
    rate, seconds = float(sys.argv[3]), float(sys.argv[4])
    start = time.monotonic()
    for i in range(int(rate * seconds)):
        time.sleep(max(0.0, start + i / rate - time.monotonic()))
        print("%.6f" % time.time()); key(True); key(False)
x11.XSync(dpy, 0)
