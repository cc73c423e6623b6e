# The two commands a player and a developer need: `make run` and `make test`.
SHELL := /bin/bash
ARGS ?=

.PHONY: run test bench soak format clean

run:
	@scripts/bootstrap release
	@scripts/play $(ARGS)

test:
	@scripts/bootstrap dev asan
	ctest --preset dev
	ctest --preset asan

bench:
	@scripts/bootstrap release
	@build/release/bench/veldane_bench

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
