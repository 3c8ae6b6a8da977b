# Embedded design assets (artwork, lamps, typefaces) go through one binary-data target.
