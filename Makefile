# The two commands of the README: `make play` and `make test`.
.PHONY: play test setup release dev bench clean

setup:
	./scripts/setup

release: setup
	cmake --preset release
	cmake --build --preset release

dev: setup
	cmake --preset dev
	cmake --build --preset dev

play: release
	./build/release/velloway $(ARGS)

test: dev
	ctest --preset dev

bench: release
	./scripts/bench

clean:
	rm -rf build
