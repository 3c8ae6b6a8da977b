# Benchmarks are their own executables in benchmarks/, built only by `make bench`.
