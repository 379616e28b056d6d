# Each target installs the Debian packages that it lacks, builds what it needs under build/, and runs.
BASE := g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev libpng-dev
RELEASE := build/release
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= $(shell nproc)

# $(call build,preset,further packages,targets)
build = @tools/need $(BASE) $(2) && cmake --preset $(1) --log-level=WARNING >/dev/null && cmake --build build/$(1) --target $(3)
check = ctest --test-dir build/$(1) --output-on-failure --parallel $(shell nproc)

.PHONY: build test demo bench sanitize fuzz test-threads test-big-endian build-clang lint clean

build:
	$(call build,release,,hxr hxr_sim hxr_host)

test:
	$(call build,release,,all)
	$(call check,release)

demo:
	$(call build,release,,demo)
	$(RELEASE)/bin/demo $(RELEASE)/demo.png

bench:
	$(call build,release,,bench)
	$(RELEASE)/bin/bench

sanitize:
	$(call build,sanitize,,all)
	$(call check,sanitize)

fuzz:
	$(call build,fuzz,clang libclang-rt-dev llvm,fuzzer)
	tools/fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS)

test-threads:
	$(call build,thread,,threaded_tests)
	tools/unrandomised $(call check,thread)

test-big-endian:
	$(call build,big-endian,g++-s390x-linux-gnu qemu-user googletest,all)
	$(call check,big-endian)

build-clang:
	$(call build,clang,clang,all)

lint:
	@tools/need g++ clang-format clang-tidy
	tools/lint

clean:
	rm -rf build
