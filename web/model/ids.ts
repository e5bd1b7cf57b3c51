const URL_SAFE = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-';
// getRandomValues refuses more than 65536 bytes per call, and each call costs microseconds, so the
// bytes are drawn in batches and handed out once each.
const POOL_SIZE = 65536;
const pool = new Uint8Array(POOL_SIZE);
let used = POOL_SIZE;

function randomBytes(length: number): Uint8Array {
  if (length > POOL_SIZE) {
    const bytes = new Uint8Array(length);
    for (let start = 0; start < length; start += POOL_SIZE) {
      crypto.getRandomValues(bytes.subarray(start, start + POOL_SIZE));
    }
    return bytes;
  }
  if (used + length > POOL_SIZE) {
    crypto.getRandomValues(pool);
    used = 0;
  }
  const bytes = pool.subarray(used, used + length);
  used += length;
  return bytes;
}

export function randomId(length: number): string {
  const bytes = randomBytes(Math.max(0, Math.floor(length)));
  let id = '';
  // 64 symbols: the low six bits of a uniform byte are uniform.
  for (let i = 0; i < bytes.length; i += 1) id += URL_SAFE[bytes[i] & 63];
  return id;
}

export function newNodeId(): string {
  return `n_${randomId(10)}`;
}

export function newDocId(): string {
  return `doc_${randomId(16)}`;
}

export function newSnapshotId(): string {
  return `snap_${randomId(10)}`;
}

// Writing the millisecond in base 36 costs more than the rest of the id, and a reply's thousands of
// topics are drawn within a few milliseconds, so the text of the last one is kept.
let stampedAt = Number.NaN;
let stamp = '';

/** The assistant's topic id: time-based, so it sorts with creation; uniqueness is the caller's check. */
export function newAiNodeId(now: number = Date.now(), random: () => number = Math.random): string {
  if (now !== stampedAt) {
    stampedAt = now;
    stamp = `n_${now.toString(36)}_`;
  }
  return stamp + random().toString(36).slice(2, 6);
}
