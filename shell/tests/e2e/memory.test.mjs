// The program's own heap under the page's calls, watched by memcheck: a reply answered in a JavaScript
// context other than the engine's freed the engine's strings twice, which killed the program at random
// minutes into a session, most often on a busy machine.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { chmodSync, mkdtempSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Shell } from './driver.mjs';

// Memcheck's reports of memory used or freed wrongly, but those of the dynamic loader's own string reads,
// which it reports on every program.
function heapFaults(log) {
  return log
    .split(/\n(?===\d+== \S)/)
    .filter((block) => /^==\d+== (Invalid (free|read|write)|Mismatched free)/.test(block))
    .filter((block) => !/\(dl-[a-z-]+\.c:\d+\)/.test(block));
}

test('twenty thousand calls on the message channel leave the heap sound', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'sorvia-memcheck-'));
  const launcher = join(dir, 'memcheck.sh');
  // The engine's own allocator is set aside so that memcheck sees every allocation.
  writeFileSync(
    launcher,
    `#!/bin/sh\necho $$ > '${dir}/pid'\nexport Malloc=1\nexec valgrind --tool=memcheck --error-limit=no --num-callers=30 --log-file='${dir}/log.%p' '${process.env.SORVIA_BIN}' "$@"\n`,
  );
  chmodSync(launcher, 0o755);
  const shell = await new Shell({ binary: launcher, pageMs: 120_000 }).start();
  try {
    // In rounds of their own: the driver gives one script 30 s, and memcheck slows the program twentyfold.
    let done = 0;
    for (let round = 0; round < 40; round++) {
      done += await shell.run(`
        const calls = [];
        for (let i = 0; i < 500; i++) calls.push(window.__SHELL_INTERNALS__.invoke('plugin:window|title'));
        return (await Promise.all(calls)).length;`);
    }
    assert.equal(done, 20_000);
    // Memcheck writes its account as the program ends.
    assert.equal(await shell.close(), 0);
  } finally {
    await shell.stop();
    // A program left running by a failure would outlive the suite.
    if (shell.exitCode() === null) {
      try {
        process.kill(Number(readFileSync(join(dir, 'pid'), 'utf8')), 'SIGKILL');
      } catch {
        // it ended meanwhile
      }
    }
  }
  // One account per process memcheck ran, the helpers the program starts among them.
  const logs = readdirSync(dir)
    .filter((name) => name.startsWith('log.'))
    .map((name) => readFileSync(join(dir, name), 'utf8'));
  assert.ok(logs.some((log) => log.includes('ERROR SUMMARY')));
  assert.deepEqual(logs.flatMap(heapFaults), []);
});
