# The two commands of the README: `make play` and `make test`. JOBS=N limits the build's parallel jobs.
.PHONY: play test setup release dev bench clean services package check-package check-format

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
	./scripts/test $(TEST_JOBS)

# The maker's servers on one machine, on the port assets/settings.local-services.json points at:
# `make services`, then `make play ARGS="--settings assets/settings.local-services.json"`.
services: release
	./build/release/velloway-services --port 8765 $(ARGS)

bench: release
	./scripts/bench

# The parsers of outside input under libFuzzer (clang), each for FUZZ_SECONDS (default 20).
.PHONY: fuzz soak
fuzz: setup
	cmake --preset fuzz
	cmake --build --preset fuzz $(BUILD_JOBS)
	./tests/fuzz/run

# The durability soak: the bot killed at random moments SOAK_KILLS times (default 200).
soak: release
	./tests/soak/run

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

# The browser build (build/web): scripts/setup-web installs emscripten, chromium and the node
# packages and builds the libraries from Debian's source packages into a cache outside the tree.
.PHONY: web serve-web test-web
web:
	./scripts/setup-web
	./scripts/build-web $(BUILD_JOBS)

# Serves build/web on 127.0.0.1 (PORT, default 8080) and prints the address.
serve-web: web
	./scripts/serve-web $(ARGS)

# The browser build's tests: the bot's trace under node against the desktop's, and the page in
# headless Chromium.
test-web: web release
	./scripts/test-web
