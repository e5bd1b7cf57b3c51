# Every entry point runs setup first, so a fresh machine needs nothing else. The page and the shell are
# built only when their sources changed, so `make run` on an unchanged tree starts at once.
.PHONY: setup run web test bench page test-static test-unit test-e2e shell test-shell

# What the built page is made from (tests aside).
PAGE_SOURCES := $(shell find web -type f -not -path 'web/e2e/*' -not -name '*.test.ts' -not -name '*.test.tsx') \
	vite.config.ts tsconfig.json package.json package-lock.json

setup:
	@scripts/setup

dist/index.html: $(PAGE_SOURCES)
	npx vite build --logLevel warn

page: setup dist/index.html

web: setup
	npx vite

# Configured once; the build re-runs the configuration itself when a CMakeLists.txt changes.
build/CMakeCache.txt:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo

run: page build/CMakeCache.txt
	cmake --build build --target sorvia -j2
	./build/sorvia

# The desktop program: dist/ becomes its compiled-in page table, so it builds after the page.
shell: page build/CMakeCache.txt
	cmake --build build -j2

test: setup test-static test-unit test-e2e test-shell

test-static:
	npx tsc --noEmit -p tsconfig.json
	npx eslint .
	npx prettier --check .

test-unit:
	npx vitest run

# Browser tests of the built page in Debian's Chromium.
test-e2e: page
	npx vitest run --config web/e2e/vitest.config.ts

# Unit tests, the Secret Service round trip and the real executable under Xvfb.
test-shell: shell
	scripts/shell-test

bench: setup shell
	npx vitest run --config bench/vitest.config.ts
	scripts/shell-bench
