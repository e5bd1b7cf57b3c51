# Every entry point runs setup first, so a fresh machine needs nothing else.
.PHONY: setup run web test bench page test-static test-unit test-e2e shell test-shell

setup:
	@scripts/setup

page: setup
	npx vite build --logLevel warn

web: setup
	npx vite

run: setup page shell
	./build/sorvia

# The desktop program: dist/ becomes its compiled-in page table, so it builds after the page.
shell: page
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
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
