# The two commands of the README: `make play` and `make test`. JOBS=N limits the build's parallel jobs.
.PHONY: play test setup release dev bench clean package check-package check-format

BUILD_JOBS := $(if $(JOBS),-j $(JOBS),)
# Tests run on every core unless JOBS says otherwise.
TEST_JOBS := -j $(if $(JOBS),$(JOBS),$(shell nproc))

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
	ctest --preset dev $(TEST_JOBS)

bench: release
	./scripts/bench

clean:
	rm -rf build

# The Debian package of the optimised build (build/release/velloway_VERSION_ARCH.deb), and its check.
package: release
	rm -f build/release/velloway_*.deb
	cd build/release && cpack -G DEB

check-package: package
	./scripts/check-package

check-format:
	./scripts/check-format
