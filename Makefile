# Entry points for a fresh Debian/Ubuntu machine. Each target installs what is missing first.
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
VST3_BUNDLE := $(BUILD_DIR)/Corvid_artefacts/$(BUILD_TYPE)/VST3/Corvid.vst3
STANDALONE := $(BUILD_DIR)/Corvid_artefacts/$(BUILD_TYPE)/Standalone/Corvid
LV2_BUNDLE := $(BUILD_DIR)/Corvid_artefacts/$(BUILD_TYPE)/LV2/Corvid.lv2
WINDOWS_BUILD_DIR ?= build-windows

.PHONY: all deps configure build run test bench install docs clean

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
	./tools/install-desktop-entry.sh "$(STANDALONE)"

run: install
	"$(STANDALONE)"

bench: deps
	cmake -S . -B $(BUILD_DIR)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVID_BUILD_TESTS=OFF -DCORVID_BUILD_BENCHMARKS=ON
	cmake --build $(BUILD_DIR)-bench --parallel $(JOBS)
	./tools/run-benchmarks.sh $(BUILD_DIR)-bench

docs: build
	./tools/make-docs.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-bench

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

# The whole suite under sanitizers, and the fuzz targets; each in a build folder of its own.
# SANITIZER_SUITES (test executables, e.g. "corvid_json_tests corvid_processor_tests") narrows
# test-asan and test-tsan to those suites; FUZZ_SECONDS is the time each fuzz target gets, and
# FUZZ_SUITES names test executables to build and run in the fuzz build (ASan and UBSan) first.
SANITIZER_SUITES ?=
FUZZ_SECONDS ?= 60
FUZZ_SUITES ?=

.PHONY: test-asan test-tsan fuzz
test-asan: deps
	./tools/sanitizers/run-suite.sh address $(BUILD_DIR)-asan $(JOBS) "$(SANITIZER_SUITES)"

test-tsan: deps
	./tools/sanitizers/run-suite.sh thread $(BUILD_DIR)-tsan $(JOBS) "$(SANITIZER_SUITES)"

fuzz: deps
	./tools/fuzz/run-fuzzers.sh $(BUILD_DIR)-fuzz $(FUZZ_SECONDS) $(JOBS) "$(FUZZ_SUITES)"
