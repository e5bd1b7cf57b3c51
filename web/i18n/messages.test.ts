import { describe, expect, it } from 'vitest';
import { MESSAGES, enMessages, zhMessages } from './messages';

// Keys whose texts carry placeholders, with the names each must hold in both languages.
const PLACEHOLDERS: Record<string, string[]> = {
  'common.nodes': ['n'],
  'time.secAgo': ['n'],
  'time.minAgo': ['n'],
  'time.hourAgo': ['n'],
  'time.dayAgo': ['n'],
  'topbar.stress': ['n'],
  'open.openRecent': ['title'],
  'inspector.branchColor': ['i'],
  'inspector.manualPos': ['x', 'y'],
  'settings.recentCount': ['v'],
  'settings.everyNSec': ['n'],
  'settings.everyNMin': ['n'],
  'status.nodes': ['n'],
  'status.rendered': ['n'],
  'status.zoom': ['pct'],
  'status.selected': ['n'],
  'canvas.openFailed': ['error'],
  'canvas.saveFailed': ['error'],
  'canvas.importFailed': ['error', 'format'],
  'canvas.imagePasteFailed': ['error'],
  'canvas.pdfExportFailed': ['error'],
  'canvas.pngExportFailed': ['error'],
  'canvas.exporting': ['format'],
  'history.notKept': ['error'],
  'autosave.recoverPrompt': ['age', 'title'],
  'autosave.recoverPromptUndated': ['title'],
  'autosave.noCrashCopy': ['title'],
  'autosave.noCrashCopyFailed': ['title', 'error'],
  'ai.nodeHint': ['text'],
  'ai.originalText': ['text'],
  'ai.statusGenerating': ['text'],
  'ai.addedChildren': ['n'],
  'aiSettings.testSuccess': ['response', 'tokens'],
  'aiSettings.testException': ['error'],
  'aiSettings.keyringFailed': ['error'],
  'aiSettings.typeMeta': ['kind'],
  'sample.stressRoot': ['n'],
  'sample.stressBranch': ['i'],
  'io.canvasDrawFailed': ['height', 'width'],
  'io.pictureTooLarge': ['height', 'width'],
  'io.opmlParseFailed': ['error'],
  'io.xmindInvalidZip': ['error'],
  'io.xmindMissingContent': ['files'],
  'io.xmindJsonParseFailed': ['error'],
  'io.xmindXmlParseFailed': ['error'],
  'ai.core.incompleteConfig': ['label'],
  'ai.core.anthropicPlaceholder': ['label'],
  'ai.core.networkError': ['error'],
  'ai.core.authFailed': ['status', 'text'],
  'ai.core.rateLimited': ['text'],
};

const NAMESPACE_SIZES: Record<string, number> = {
  common: 10,
  time: 5,
  topbar: 20,
  open: 11,
  cmd: 23,
  search: 5,
  outline: 4,
  inspector: 30,
  settings: 18,
  history: 18,
  tab: 7,
  node: 5,
  note: 4,
  link: 5,
  icon: 13,
  palette: 5,
  hud: 4,
  status: 6,
  canvas: 8,
  autosave: 5,
  ai: 44,
  aiSettings: 34,
  shortcuts: 55,
  sample: 15,
  io: 20,
};

function placeholdersOf(text: string): string[] {
  return [...new Set([...text.matchAll(/\{([a-z]+)\}/gi)].map((m) => m[1]))].sort();
}

describe('message tables', () => {
  const keys = Object.keys(MESSAGES);

  it('hold the same 374 well-formed keys in the same order, grouped by namespace', () => {
    expect(keys).toHaveLength(374);
    expect(Object.keys(enMessages)).toEqual(keys);
    expect(Object.keys(zhMessages)).toEqual(keys);
    for (const key of keys) expect(key).toMatch(/^[a-z][A-Za-z0-9]*(\.[a-z][A-Za-z0-9]*){1,2}$/);

    const sizes: Record<string, number> = {};
    for (const key of keys) {
      const ns = key.split('.')[0];
      sizes[ns] = (sizes[ns] ?? 0) + 1;
    }
    expect(sizes).toEqual(NAMESPACE_SIZES);
    // Namespaces are contiguous and in the order of the sections.
    const order = keys.map((k) => k.split('.')[0]).filter((ns, i, all) => ns !== all[i - 1]);
    expect(order).toEqual(Object.keys(NAMESPACE_SIZES));
  });

  it('give every key a non-empty text with the same placeholders in both languages', () => {
    for (const key of keys) {
      const en = enMessages[key as keyof typeof enMessages];
      const zh = zhMessages[key as keyof typeof zhMessages];
      expect(en.trim(), key).not.toBe('');
      expect(zh.trim(), key).not.toBe('');
      const expected = (PLACEHOLDERS[key] ?? []).slice().sort();
      expect(placeholdersOf(en), `${key} en`).toEqual(expected);
      expect(placeholdersOf(zh), `${key} zh`).toEqual(expected);
    }
  });

  it('hold the data-built palette and icon category keys', () => {
    for (const id of ['daylight', 'forest', 'ocean', 'sunset', 'mono'])
      expect(keys).toContain(`palette.${id}`);
    for (const id of ['common', 'face', 'nature', 'food', 'activity', 'travel', 'objects', 'symbols']) {
      expect(keys).toContain(`icon.cat.${id}`);
    }
  });

  it.each([1, 2, 3, 4, 5] as const)(
    'sample.leaves%i holds five comma-separated words in each language',
    (i) => {
      const key = `sample.leaves${i}` as const;
      for (const table of [enMessages, zhMessages]) {
        const words = table[key].split(',');
        expect(words).toHaveLength(5);
        for (const w of words) expect(w).toBe(w.trim());
      }
    },
  );

  it('keep the texts that behaviours depend on', () => {
    expect(zhMessages['sample.rootTitle']).toBe('Sorvia');
    expect(enMessages['sample.rootTitle']).toBe('My Mind Map');
    expect(enMessages['autosave.recoverPrompt']).toBe(
      'An auto-saved document "{title}" from {age} was found. Recover it?\n\nOK to recover, Cancel to discard.',
    );
    expect(zhMessages['ai.core.networkError']).toBe('网络错误: {error}');
    expect(enMessages['open.openRecent']).toBe('Open "{title}" from recent list');
    for (const table of [enMessages, zhMessages]) {
      expect(table['cmd.switchLang']).toContain('Switch Language');
      expect(table['cmd.switchLang']).toContain('切换语言');
    }
  });
});
