import { describe, expect, it } from 'vitest';
import { zhMessages, type MessageKey } from '../../i18n';
import { ICON_CATALOG } from './iconCatalog';

const SPEC = [
  {
    id: 'common',
    count: 30,
    first: '🌱 ⚡ 🔮 🌊 🎯 🧭 ✨ 🔥 💎 🪐 📌 📝 💡 ⭐ ❤️ 🚀 🛠️ 📊 🎨 🌈 ✅ ❌ ⚠️ 🔔 🔒 🔑 ⏰ 📅 💬 🏆',
    last: '🏆',
  },
  { id: 'face', count: 50, first: '😀 😃 😄 😁 😆 😅 🤣 😂 🙂 🙃', last: '🙏' },
  { id: 'nature', count: 50, first: '🌱 🌿 🍀 🌳 🌲 🌴 🌵 🌾 🌻 🌷', last: '🦊' },
  { id: 'food', count: 55, first: '🍎 🍊 🍋 🍌 🍉 🍇 🍓 🍒 🍑 🥭', last: '🥂' },
  { id: 'activity', count: 56, first: '⚽ 🏀 🏈 ⚾ 🥎 🎾 🏐 🏉 🎱 🏓', last: '🎻' },
  { id: 'travel', count: 54, first: '🚗 🚕 🚙 🚌 🏎️ 🚓 🚑 🚒 🚚 🚛', last: '🕌' },
  { id: 'objects', count: 70, first: '💡 🔦 🕯️ 🧯 💰 💳 💎 ⚖️ 🧰 🔧', last: '📖' },
  { id: 'symbols', count: 70, first: '❤️ 🧡 💛 💚 💙 💜 🤎 🖤 🤍 💔', last: '⭐' },
];

describe('icon catalogue', () => {
  it('holds the eight categories in order, each with its count, first items and last item', () => {
    expect(ICON_CATALOG.map((c) => [c.id, c.items.length, c.items.at(-1)])).toEqual(
      SPEC.map((s) => [s.id, s.count, s.last]),
    );
    for (const spec of SPEC) {
      const first = spec.first.split(' ');
      expect(ICON_CATALOG.find((c) => c.id === spec.id)?.items.slice(0, first.length)).toEqual(first);
    }
  });

  it('has 435 items, 409 different, no repeat within a category, 25 common ones elsewhere too', () => {
    const all = ICON_CATALOG.flatMap((c) => c.items);
    expect(all).toHaveLength(435);
    expect(new Set(all).size).toBe(409);
    for (const category of ICON_CATALOG) expect(new Set(category.items).size).toBe(category.items.length);
    const elsewhere = new Set(ICON_CATALOG.slice(1).flatMap((c) => c.items));
    expect(ICON_CATALOG[0].items.filter((item) => elsewhere.has(item))).toHaveLength(25);
  });

  it('keeps the sequences whole: variation selectors and the two keycaps', () => {
    const symbols = ICON_CATALOG.find((c) => c.id === 'symbols')?.items ?? [];
    expect(symbols).toContain('#\uFE0F\u20E3');
    expect(symbols).toContain('*\uFE0F\u20E3');
    expect(ICON_CATALOG[0].items[14]).toBe('\u2764\uFE0F');
    expect(ICON_CATALOG.flatMap((c) => c.items).every((item) => item.trim() === item && item !== '')).toBe(
      true,
    );
  });

  it('labels each category with the Chinese text of its tab message', () => {
    for (const category of ICON_CATALOG) {
      expect(category.label).toBe(zhMessages[`icon.cat.${category.id}` as MessageKey]);
    }
  });
});
