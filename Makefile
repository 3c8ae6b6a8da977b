# Entry points for a fresh Debian/Ubuntu machine. Each target installs what is missing first.
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
VST3_BUNDLE := $(BUILD_DIR)/Corvid_artefacts/$(BUILD_TYPE)/VST3/Corvid.vst3
STANDALONE := $(BUILD_DIR)/Corvid_artefacts/$(BUILD_TYPE)/Standalone/Corvid
LV2_BUNDLE := $(BUILD_DIR)/Corvid_artefacts/$(BUILD_TYPE)/LV2/Corvid.lv2
VST3_PRESETS := $(BUILD_DIR)/Corvid_artefacts/$(BUILD_TYPE)/Presets/VST3
WINDOWS_BUILD_DIR ?= build-windows
LINUX_ARM64_BUILD_DIR ?= build-linux-arm64
# Every build and package carries the last commit's time where a compiler or packager writes one
# (GCC's __DATE__ and __TIME__ in JUCE, the packages' file times), so two builds of a commit agree.
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null)
ifneq ($(SOURCE_DATE_EPOCH),)
export SOURCE_DATE_EPOCH
endif

.PHONY: all deps configure build run test bench install docs format clean

all: build

deps:
	@./tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build $(BUILD_DIR) --parallel $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure --parallel $(JOBS)

install: build
	./tools/install-user.sh "$(VST3_BUNDLE)" "$(STANDALONE)"
	./tools/install-lv2.sh "$(LV2_BUNDLE)"
	./tools/install-vst3-presets.sh "$(VST3_PRESETS)"
	./tools/install-desktop-entry.sh "$(STANDALONE)"

run: install
	"$(STANDALONE)"

bench: deps
	cmake -S . -B $(BUILD_DIR)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVID_BUILD_TESTS=OFF -DCORVID_BUILD_BENCHMARKS=ON
	cmake --build $(BUILD_DIR)-bench --parallel $(JOBS)
	./tools/run-benchmarks.sh $(BUILD_DIR)-bench

docs: build
	./tools/make-docs.sh $(BUILD_DIR)

# Puts our C++ in the style .clang-format states; `make test` checks it (Format.*).
format: deps
	./tools/check-format.sh --fix

# Every folder a target here builds in or packs into.
clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-bench $(BUILD_DIR)-asan $(BUILD_DIR)-tsan $(BUILD_DIR)-fuzz $(BUILD_DIR)-fma \
	  $(BUILD_DIR)-coverage $(REPRO_DIR) $(WINDOWS_BUILD_DIR) $(LINUX_ARM64_BUILD_DIR) $(DIST_DIR)

# Windows x64 deliverables, cross-built with MinGW-w64; test-windows runs them under Wine.
.PHONY: windows-configure windows test-windows
windows-configure:
	@./tools/windows/install-deps.sh
	cmake -S . -B $(WINDOWS_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake \
	  -DCORVID_BUILD_TESTS=OFF -DCORVID_BUILD_TOOLS=OFF -DCORVID_BUILD_WINDOWS_TESTS=ON

windows: windows-configure
	cmake --build $(WINDOWS_BUILD_DIR) --parallel $(JOBS) --target Corvid_VST3 Corvid_Standalone

test-windows: windows-configure
	cmake --build $(WINDOWS_BUILD_DIR) --parallel $(JOBS)
	ctest --test-dir $(WINDOWS_BUILD_DIR) --output-on-failure

# Linux arm64 (aarch64) deliverables, cross-built with Debian's cross compiler against the arm64
# libraries; test-linux-arm64 runs the suite under qemu (the Ardour and jalv tests stay x86-64 only:
# those hosts cannot load arm64 plug-ins). ARM64_TEST_EXCLUDE, a ctest -E pattern, leaves tests out.
ARM64_TEST_EXCLUDE ?=
.PHONY: linux-arm64-configure linux-arm64 test-linux-arm64
linux-arm64-configure:
	@./tools/arm64/install-deps.sh
	cmake -S . -B $(LINUX_ARM64_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake

linux-arm64: linux-arm64-configure
	cmake --build $(LINUX_ARM64_BUILD_DIR) --parallel $(JOBS) --target Corvid_VST3 Corvid_LV2 Corvid_Standalone corvid-render

test-linux-arm64: linux-arm64-configure
	cmake --build $(LINUX_ARM64_BUILD_DIR) --parallel $(JOBS)
	./tools/arm64/run-under-qemu.sh ctest --test-dir $(LINUX_ARM64_BUILD_DIR) --output-on-failure --parallel $(JOBS) \
	  $(if $(ARM64_TEST_EXCLUDE),-E '$(ARM64_TEST_EXCLUDE)')

# The whole suite under sanitizers, and the fuzz targets; each in a build folder of its own.
# SANITIZER_SUITES (test executables, e.g. "corvid_json_tests corvid_processor_tests") narrows
# test-asan and test-tsan to those suites. fuzz searches, FUZZ_SECONDS per target from a random
# seed; fuzz-ci is CI's repeatable run, a fixed number of runs per target from seed FUZZ_SEED,
# then every committed input replayed. FUZZ_SUITES names test executables to build and run in the
# fuzz build (ASan and UBSan) first.
SANITIZER_SUITES ?=
FUZZ_SECONDS ?= 60
FUZZ_SEED ?= 1
FUZZ_SUITES ?=

.PHONY: test-asan test-tsan fuzz fuzz-ci
test-asan: deps
	./tools/sanitizers/run-suite.sh address $(BUILD_DIR)-asan $(JOBS) "$(SANITIZER_SUITES)"

test-tsan: deps
	./tools/sanitizers/run-suite.sh thread $(BUILD_DIR)-tsan $(JOBS) "$(SANITIZER_SUITES)"

fuzz: deps
	./tools/fuzz/run-fuzzers.sh search $(BUILD_DIR)-fuzz $(FUZZ_SECONDS) $(JOBS) "$(FUZZ_SUITES)"

fuzz-ci: deps
	./tools/fuzz/run-fuzzers.sh fixed $(BUILD_DIR)-fuzz $(FUZZ_SEED) $(JOBS) "$(FUZZ_SUITES)"

# The engine's bit-for-bit tests (two-lane chain against the per-channel chain, reference renders)
# built for an FMA machine with a packager's flags that would contract multiplies and adds; the
# build's float settings (cmake/float-semantics.cmake) must keep every bit. Needs an x86-64-v3 CPU.
FMA_CXXFLAGS ?= -march=x86-64-v3 -ffp-contract=fast

.PHONY: test-fma
test-fma: deps
	@grep -qw fma /proc/cpuinfo && grep -qw avx2 /proc/cpuinfo \
	  || { echo "test-fma runs x86-64-v3 code: this CPU lacks FMA or AVX2"; exit 1; }
	cmake -S . -B $(BUILD_DIR)-fma -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="$(FMA_CXXFLAGS)" -DCORVID_TEST_ONLY_BUILD=ON \
	  -DCORVID_BUILD_TESTS=ON -DCORVID_BUILD_TOOLS=ON -DCORVID_BUILD_BENCHMARKS=OFF
	cmake --build $(BUILD_DIR)-fma --parallel $(JOBS) --target corvid_processor_tests corvid_render_tests
	ctest --test-dir $(BUILD_DIR)-fma --output-on-failure --no-tests=error --parallel $(JOBS) -R '^[A-Za-z]*/?(LaneChain|LaneLevels|ReferenceRender)'

# Line and function coverage of the suite (GCC's gcov instrumentation, lcov's report) in a build
# folder of its own: the HTML report in $(BUILD_DIR)-coverage/coverage/html, the table per folder in
# $(BUILD_DIR)-coverage/coverage/summary.txt. Fails when a test fails or when a line of the two-lane
# chain (source/processor/chains/lanes) is not run. Every test runs instrumented, the Ardour, jalv
# and VST3 host tests included (a plug-in module carries its own gcov run-time); only the tests'
# starter of child processes is not (cmake/coverage.cmake says why). COVERAGE_TEST_EXCLUDE, a
# ctest -E pattern, leaves tests out (none by default: the sweep over every float of the engine's
# argument ranges, PortableMathAccuracy, costs some 50 CPU-seconds instrumented and is the only
# caller of exp and pow10 out of line). Not run by CI, whose time is limited.
COVERAGE_TEST_EXCLUDE ?=

.PHONY: coverage
coverage: deps
	./tools/coverage/run-coverage.sh $(BUILD_DIR)-coverage $(JOBS) '$(COVERAGE_TEST_EXCLUDE)'

# Release artefacts in DIST_DIR, packed from the builds the tests use (BUILD_DIR,
# LINUX_ARM64_BUILD_DIR, WINDOWS_BUILD_DIR); test-package installs and checks each one as a user would. DOWNLOAD_BASE is where the release's
# files will be published: the update feed links to DOWNLOAD_BASE/<file>. package-reproducible
# builds everything twice in clean folders and compares the packages byte for byte.
DIST_DIR ?= dist
DOWNLOAD_BASE ?= https://downloads.quarrylane.invalid/corvid/$(shell head -n1 VERSION)
REPRO_DIR ?= $(BUILD_DIR)-reproducible

.PHONY: package test-package package-reproducible
PACK_RELEASE = ./tools/package/install-deps.sh && \
  ./tools/package/make-release.sh $(BUILD_DIR) $(LINUX_ARM64_BUILD_DIR) $(WINDOWS_BUILD_DIR) $(DIST_DIR) "$(DOWNLOAD_BASE)"

package: build linux-arm64 windows
	$(PACK_RELEASE)

# The test programs are built before packing: building them must not relink what was packed.
test-package: build linux-arm64 windows
	cmake --build $(BUILD_DIR) --parallel $(JOBS) --target corvid_packaging_tests
	cmake --build $(LINUX_ARM64_BUILD_DIR) --parallel $(JOBS) --target corvid_packaging_tests
	cmake --build $(WINDOWS_BUILD_DIR) --parallel $(JOBS) --target corvid_windows_vst3_host_tests
	$(PACK_RELEASE)
	./tests/packaging/run-tests.sh $(DIST_DIR) $(BUILD_DIR) $(LINUX_ARM64_BUILD_DIR) $(WINDOWS_BUILD_DIR)

package-reproducible: deps
	@./tools/package/install-deps.sh
	@./tools/arm64/install-deps.sh
	./tools/package/check-reproducible.sh $(REPRO_DIR) $(JOBS)
