# Build-time settings of the update check.
