import { describe, expect, it } from 'vitest';
import { MemoryStorage } from '../local/testing/memoryStorage';
import { shellSnapshotLists, snapshotKey, type ShellHistory } from './snapshotLists';

function shellFiles() {
  const files = new Map<string, string>();
  const shell: ShellHistory = {
    read: async (docId) => (files.has(docId) ? new TextEncoder().encode(files.get(docId)) : null),
    write: async (docId, bytes) => void files.set(docId, new TextDecoder().decode(bytes)),
    remove: async (docId) => void files.delete(docId),
  };
  return { files, shell };
}

describe("the desktop's lists", () => {
  it("read a list left in the page's storage until the next write moves it to the shell", async () => {
    const storage = new MemoryStorage({ [snapshotKey('d')]: '["old"]', [snapshotKey('e')]: '["other"]' });
    const { files, shell } = shellFiles();
    const lists = shellSnapshotLists(storage, shell);
    expect(await lists.read('d')).toBe('["old"]');
    await lists.write('d', '["new","old"]', JSON.stringify);
    expect(files.get('d')).toBe('["new","old"]');
    expect(storage.getItem(snapshotKey('d'))).toBeNull();
    expect(await lists.read('d')).toBe('["new","old"]');
    await lists.remove('e');
    expect(await lists.read('e')).toBeNull();
  });

  it("keep the page storage's list when the shell refuses the write", async () => {
    const storage = new MemoryStorage({ [snapshotKey('d')]: '["old"]' });
    const lists = shellSnapshotLists(storage, {
      ...shellFiles().shell,
      write: () => Promise.reject('failed to write the snapshots: No space left on device'),
    });
    await expect(lists.write('d', '["new"]', JSON.stringify)).rejects.toMatch(/No space/);
    expect(await lists.read('d')).toBe('["old"]');
  });
});
