const URL_SAFE = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-';
// getRandomValues refuses more than 65536 bytes per call.
const MAX_RANDOM_BYTES = 65536;

export function randomId(length: number): string {
  const bytes = new Uint8Array(Math.max(0, Math.floor(length)));
  for (let start = 0; start < bytes.length; start += MAX_RANDOM_BYTES) {
    crypto.getRandomValues(bytes.subarray(start, start + MAX_RANDOM_BYTES));
  }
  let id = '';
  // 64 symbols: the low six bits of a uniform byte are uniform.
  for (const byte of bytes) id += URL_SAFE[byte & 63];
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

/** The assistant's topic id: time-based, so it sorts with creation; uniqueness is the caller's check. */
export function newAiNodeId(now: number = Date.now(), random: () => number = Math.random): string {
  return `n_${now.toString(36)}_${random().toString(36).slice(2, 6)}`;
}
