// A brisk typist on a map of 28 photos in the desktop program: an editing loop (Enter, a name, Enter, Tab, a
// name, Enter, Delete, Ctrl+Z, Ctrl+Shift+Z) typed by xdotool 25 ms a key, and how long after the last key the
// page has shown it. Prints the figures; only soundness is asserted, never a time. BENCH_TYPING_RUNS=n (2).
import { execFileSync } from 'node:child_process';
import { chmod, mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { expect, test } from 'vitest';
import { photoTree } from '../render/photoTree';

const REPO = fileURLToPath(new URL('../..', import.meta.url));
const BIN = process.env.BENCH_PROGRAM ?? join(REPO, 'build/bench/program/sorvia');
const PHOTOS = 28;
const GAP_MS = 25;
const ROUNDS = 20;
const RUNS = Number(process.env.BENCH_TYPING_RUNS ?? 2);

interface Typed {
  keys: number;
  seen: number;
  typingMs: number;
  shownAfterLastKeyMs: number;
}

test('typing on a map of photos in the desktop program', async () => {
  const dir = await mkdtemp(join(tmpdir(), 'sorvia-typing-'));
  try {
    const tree = await photoTree(PHOTOS);
    const file = join(dir, 'photos.qvplan');
    await writeFile(file, tree.json);
    const runtime = join(dir, 'runtime');
    await mkdir(runtime);
    await chmod(runtime, 0o700);
    const runs: Typed[] = [];
    for (let i = 0; i < RUNS; i++) {
      const out = execFileSync(
        'dbus-run-session',
        [
          '--',
          'scripts/shell-session',
          'node',
          'bench/desktop/typing.mjs',
          file,
          tree.photoIds[0],
          tree.doc.title,
          String(GAP_MS),
          String(ROUNDS),
        ],
        {
          cwd: REPO,
          env: { ...process.env, XDG_RUNTIME_DIR: runtime, SORVIA_BIN: BIN },
          encoding: 'utf8',
          stdio: ['ignore', 'pipe', 'ignore'],
          maxBuffer: 1 << 24,
        },
      );
      const line = out.split('\n').find((l) => l.startsWith('TYPING-RESULT '));
      if (!line) throw new Error(`no figures from the typing run: ${out.slice(-500)}`);
      const typed = JSON.parse(line.slice('TYPING-RESULT '.length)) as Typed;
      expect(typed.seen).toBeGreaterThanOrEqual(typed.keys);
      runs.push(typed);
    }
    console.log(
      [
        '',
        `Typing on ${PHOTOS} photos (${(tree.json.length / 1e6).toFixed(1)} MB) in the desktop program: ` +
          `${runs[0].keys} keys by xdotool ${GAP_MS} ms a key (target: shown within 1,500 ms of the last key)`,
        ...runs.map(
          (r, i) =>
            `  run ${i + 1}: typed in ${r.typingMs} ms, shown ${Math.round(r.shownAfterLastKeyMs)} ms after the last key`,
        ),
      ].join('\n'),
    );
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
});
