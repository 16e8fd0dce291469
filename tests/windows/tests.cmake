# The Windows build's tests beyond the suite, run under Wine (the emulator of the cross build).
