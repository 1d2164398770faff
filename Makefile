# The two commands of the README, and the other targets. Each runs the set-up step first.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 300
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all build test test-asan fuzz demo package bench bootstrap clean

all: build

bootstrap:
	@scripts/bootstrap

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: bootstrap $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# The libraries' tests under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: bootstrap
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DZANDRI_SANITIZE=ON -DZANDRI_LIBS_ONLY=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS) -L lib --timeout 900

# The RAR library's libFuzzer harnesses (clang), each run for FUZZ_SECONDS seconds: docs/fuzzing.md.
fuzz: bootstrap
	FUZZ_BUILD=$(FUZZ_BUILD) FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) scripts/fuzz

# A demo release under $(BUILD)/demo, and the installer started in it (under Xvfb without a display).
demo:
	BUILD=$(BUILD) scripts/demo

# A Debian package of the program in $(BUILD).
package: build
	cmake --build $(BUILD) --target package

bench: build
	@BUILD=$(BUILD) bench/run

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
