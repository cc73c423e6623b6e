# The two commands a player and a developer need: `make run` and `make test`.
SHELL := /bin/bash
ARGS ?=

.PHONY: run test package bench soak fuzz format clean web web-serve test-web
SECONDS ?= 60
SOAK_MOVES ?= 100000
SOAK_JOBS ?= $(shell nproc 2>/dev/null || echo 2)

run:
	@scripts/bootstrap release
	@scripts/play $(ARGS)

test:
	@scripts/bootstrap dev asan
	ctest --preset dev
	ctest --preset asan

# A Debian package of the optimised build in build/package (install it with apt install ./FILE).
package:
	@scripts/bootstrap release
	@cpack --config build/release/CPackConfig.cmake -B build/package

bench:
	@scripts/bootstrap release
	@build/release/bench/veldane_bench

# The game for the browser in build/web (the first run also builds its libraries, a few minutes
# on two cores); web-serve shows it on http://127.0.0.1:8080/; test-web plays it under node and in
# a headless browser.
web:
	@scripts/bootstrap --with-web --no-build
	@scripts/web build

web-serve: web
	@scripts/web serve

test-web: web
	@scripts/bootstrap --with-web --with-browser --no-build
	@scripts/web test

# Bot play over every shipped level under the sanitizers, $(SOAK_MOVES) moves (minutes to hours).
soak:
	@scripts/bootstrap asan
	@scripts/soak $(SOAK_MOVES) $(SOAK_JOBS)

# Every fuzz program for $(SECONDS) seconds on a copy of its seeds; fails on any crash.
fuzz:
	@scripts/bootstrap --with-fuzz fuzz
	@scripts/fuzz $(SECONDS)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
