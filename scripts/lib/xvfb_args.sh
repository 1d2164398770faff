# The X server for runs without a display (sourced by the demo, the end-to-end test and the
# benchmarks). -noreset: by default Xvfb resets when its last client leaves, and a program that
# connects during the reset is refused; Qt then aborts at start.
XVFB_ARGS='-screen 0 1024x768x24 -noreset'
