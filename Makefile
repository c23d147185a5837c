# Thin wrapper over the CMake presets. `make run` and `make test` do the
# whole set-up on a fresh Debian 12 machine (see README.md).
JOBS ?= $(shell nproc)

.PHONY: setup build run test test-asan fuzz e2e bench install clean

setup:
	bash tools/setup-debian.sh

build: setup
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	./build/default/bin/brindlemoor

test: build
	ctest --preset default

test-asan: setup
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

bench: setup
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)

clean:
	rm -rf build
