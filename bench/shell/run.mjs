// Desktop program: time from process start to the page's first drawing, and the throughput of
// "plugin:fs|read_file" over the bridge relative to reading the same file natively in the same run.
import { mkdtempSync, writeFileSync, readFileSync } from 'node:fs';
import { randomBytes } from 'node:crypto';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Shell, answerFileChooser, waitFor } from '../../shell/tests/e2e/driver.mjs';

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function startupMs() {
  const shell = await new Shell().start();
  const drawn = await waitFor('the first drawing', () =>
    shell.exec(`const p = performance.getEntriesByType('paint');
      const first = p.find((e) => e.name === 'first-contentful-paint') || p[0];
      const nav = performance.getEntriesByType('navigation')[0];
      if (first) return { at: performance.timeOrigin + first.startTime, kind: first.name };
      return nav && nav.loadEventEnd > 0 ? { at: performance.timeOrigin + nav.loadEventEnd, kind: 'load' } : null;`),
  );
  const ms = drawn.at - Number(shell.startedAtNs() / 1000000n);
  await shell.stop();
  return { ms, kind: drawn.kind };
}

async function readRatios() {
  const dir = mkdtempSync(join(tmpdir(), 'sorvia-bench-'));
  const shell = await new Shell().start();
  const rows = [];
  for (const mib of [1, 16]) {
    const path = join(dir, `read-${mib}mib.bin`);
    writeFileSync(path, randomBytes(mib * 1024 * 1024));
    const call = await shell.begin('plugin:dialog|open', { options: {} });
    await answerFileChooser('Open', path);
    await shell.result(call);
    const bridgeMs = [];
    const nativeMs = [];
    for (let i = 0; i < 5; i++) {
      const r = await shell.run(
        `const t0 = performance.now();
         try {
           const v = await window.__SHELL_INTERNALS__.invoke('plugin:fs|read_file', { path: args[0] });
           return (performance.now() - t0).toFixed(3) + ' ' + v.byteLength;
         } catch (e) { return '0 ' + String(e); }`,
        path,
      ).then((text) => text.split(' ').map(Number));
      if (r[1] !== mib * 1024 * 1024) throw new Error(`bridge read ${r[1]} bytes`);
      bridgeMs.push(r[0]);
      const t0 = process.hrtime.bigint();
      readFileSync(path);
      nativeMs.push(Number(process.hrtime.bigint() - t0) / 1e6);
    }
    const b = median(bridgeMs);
    const n = median(nativeMs);
    rows.push({
      file: `${mib} MiB`,
      'bridge MiB/s': +(mib / (b / 1000)).toFixed(1),
      'native MiB/s': +(mib / (n / 1000)).toFixed(1),
      'bridge / native': +(n / b).toFixed(4),
    });
  }
  await shell.stop();
  return rows;
}

const starts = [];
for (let i = 0; i < 3; i++) starts.push(await startupMs());
console.log('Process start to first drawing (3 runs, automation switch on)');
console.table(starts.map((s, i) => ({ run: i + 1, ms: Math.round(s.ms), measured: s.kind })));
console.log(`median: ${Math.round(median(starts.map((s) => s.ms)))} ms`);
console.log('plugin:fs|read_file over the bridge vs a native read of the same file (median of 5)');
try {
  console.table(await readRatios());
} catch (error) {
  console.log(`not measured: ${error.message}`);
}
