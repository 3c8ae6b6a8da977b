# Command-line tools; each lives in tools/<name>/.
