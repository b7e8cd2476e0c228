# The two commands of the README: `make play` and `make test`. JOBS=N limits the build's parallel jobs.
.PHONY: play test setup release dev bench clean

BUILD_JOBS := $(if $(JOBS),-j $(JOBS),)

setup:
	./scripts/setup

release: setup
	cmake --preset release
	cmake --build --preset release $(BUILD_JOBS)

dev: setup
	cmake --preset dev
	cmake --build --preset dev $(BUILD_JOBS)

play: release
	./build/release/velloway $(ARGS)

test: dev
	ctest --preset dev

bench: release
	./scripts/bench

clean:
	rm -rf build
