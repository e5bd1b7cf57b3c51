// Our page inside the desktop program, driven by bench/desktop/run.mjs in a private D-Bus session under a
// virtual display (as the shell's own tests run). The runner stays up for the whole benchmark and measures
// one round per request, so its rounds interleave with the Chromium rounds.
import { spawn, type ChildProcessWithoutNullStreams } from 'node:child_process';
import { existsSync } from 'node:fs';
import { chmod, mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import type { ViewFigures } from './rounds.mjs';

const REPO = fileURLToPath(new URL('../..', import.meta.url));
const BIN = join(REPO, 'build/sorvia');
const CLOSER = join(REPO, 'build/shell/tests/sorvia_close_window');
const RESULT = 'BENCH-RESULT ';
const FAILED = 'BENCH-ERROR ';
const KEPT_LINES = 20;

export interface DesktopFigures {
  fitScale: number;
  oneScale: number;
  fit: ViewFigures;
  one: ViewFigures;
  addChildMs: number;
  /** The median frame of the same page at rest, over as many frames: what the display allows. */
  idleFrameMs: number;
}

export interface DesktopRequest {
  file: string;
  title: string;
  rootId: string;
}

export interface DesktopRunner {
  round(request: DesktopRequest): Promise<DesktopFigures>;
  close(): Promise<void>;
}

/** Starts the runner, or says why the desktop program cannot be measured. */
export async function startDesktop(scratch: string): Promise<DesktopRunner | { reason: string }> {
  if (!existsSync(BIN)) return { reason: 'build/sorvia is missing (make shell)' };
  const runtime = join(scratch, 'xdg-runtime');
  await mkdir(runtime, { recursive: true });
  await chmod(runtime, 0o700);
  const child: ChildProcessWithoutNullStreams = spawn(
    'dbus-run-session',
    ['--', 'scripts/shell-session', 'node', 'bench/desktop/run.mjs'],
    {
      cwd: REPO,
      env: { ...process.env, XDG_RUNTIME_DIR: runtime, SORVIA_BIN: BIN, SORVIA_CLOSE_WINDOW: CLOSER },
    },
  );
  const recent: string[] = [];
  let pending: { resolve(v: DesktopFigures): void; reject(e: Error): void } | null = null;
  const keep = (line: string) => {
    recent.push(line);
    if (recent.length > KEPT_LINES) recent.shift();
  };
  createInterface({ input: child.stderr }).on('line', keep);
  createInterface({ input: child.stdout }).on('line', (line) => {
    if (line.startsWith(RESULT)) pending?.resolve(JSON.parse(line.slice(RESULT.length)) as DesktopFigures);
    else if (line.startsWith(FAILED)) pending?.reject(new Error(line.slice(FAILED.length)));
    else return keep(line);
    pending = null;
  });
  child.on('exit', (code) => {
    pending?.reject(new Error(`the desktop runner ended (${code}): ${recent.join(' | ')}`));
    pending = null;
  });
  return {
    round(request) {
      if (child.exitCode !== null) return Promise.reject(new Error('the desktop runner is not running'));
      return new Promise<DesktopFigures>((resolve, reject) => {
        pending = { resolve, reject };
        child.stdin.write(`${JSON.stringify(request)}\n`);
      });
    },
    async close() {
      if (child.exitCode !== null) return;
      const ended = new Promise((ok) => child.once('exit', ok));
      child.stdin.end();
      await ended;
    },
  };
}
