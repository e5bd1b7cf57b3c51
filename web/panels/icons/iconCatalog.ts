// The emoji the icon picker offers, by category. Items are opaque strings: some carry the
// emoji variation selector U+FE0F, two are keycaps. No item holds a space, so each category is
// written as one spaced line.

export type IconCategoryId =
  'common' | 'face' | 'nature' | 'food' | 'activity' | 'travel' | 'objects' | 'symbols';

export interface IconCategory {
  id: IconCategoryId;
  /** The category's Chinese name, the same as the Chinese text of its tab message; not shown. */
  label: string;
  items: readonly string[];
}

const items = (line: string): readonly string[] => Object.freeze(line.split(' '));

export const ICON_CATALOG: readonly IconCategory[] = Object.freeze([
  {
    id: 'common',
    label: '常用',
    items: items(
      '🌱 ⚡ 🔮 🌊 🎯 🧭 ✨ 🔥 💎 🪐 📌 📝 💡 ⭐ ❤️ ' + '🚀 🛠️ 📊 🎨 🌈 ✅ ❌ ⚠️ 🔔 🔒 🔑 ⏰ 📅 💬 🏆',
    ),
  },
  {
    id: 'face',
    label: '表情',
    items: items(
      '😀 😃 😄 😁 😆 😅 🤣 😂 🙂 🙃 😉 😊 😇 🥰 😍 ' +
        '🤩 😘 😋 😛 😜 🤪 🤗 🤔 🤐 🤨 😐 😶 😏 🙄 😬 ' +
        '😌 😴 😷 🤒 🥳 😎 🤓 🧐 😕 😮 😲 😳 🥺 😢 😭 ' +
        '😱 😡 👍 👏 🙏',
    ),
  },
  {
    id: 'nature',
    label: '自然',
    items: items(
      '🌱 🌿 🍀 🌳 🌲 🌴 🌵 🌾 🌻 🌷 🌹 🌸 🌺 🌼 🍁 ' +
        '🍂 🍃 🍄 🌰 🪴 🌞 🌝 🌙 🌟 ☁️ 🌧️ ⛈️ ❄️ ☃️ ⚡ ' +
        '🌊 🔥 🌈 💧 🌍 🐶 🐱 🐭 🐰 🐻 🐼 🐨 🐯 🦁 🐮 ' +
        '🐷 🐸 🐵 🐧 🦊',
    ),
  },
  {
    id: 'food',
    label: '食物',
    items: items(
      '🍎 🍊 🍋 🍌 🍉 🍇 🍓 🍒 🍑 🥭 🍍 🥥 🥝 🍅 🍆 ' +
        '🥑 🥦 🥬 🥒 🌶️ 🌽 🥕 🧄 🧅 🥔 🍠 🥐 🍞 🥖 🥨 ' +
        '🧀 🥚 🍳 🥞 🥓 🍗 🍖 🌭 🍔 🍟 🍕 🥪 🌮 🌯 🍜 ' +
        '🍣 🍱 🍙 🍦 🍰 🎂 🍩 ☕ 🍵 🥂',
    ),
  },
  {
    id: 'activity',
    label: '运动',
    items: items(
      '⚽ 🏀 🏈 ⚾ 🥎 🎾 🏐 🏉 🎱 🏓 🏸 🏒 🏑 🥍 🏏 ' +
        '🥅 ⛳ 🏹 🎣 🥊 🥋 🎽 🛹 ⛸️ 🥌 🎿 ⛷️ 🏂 🏋️ 🤸 ' +
        '🚴 🏊 🧗 🏄 🧘 🏆 🥇 🥈 🥉 🏅 🎖️ 🎯 🎮 🎲 🧩 ' +
        '♟️ 🎳 🎨 🎭 🎬 🎤 🎧 🎹 🥁 🎸 🎻',
    ),
  },
  {
    id: 'travel',
    label: '出行',
    items: items(
      '🚗 🚕 🚙 🚌 🏎️ 🚓 🚑 🚒 🚚 🚛 🚜 🛵 🏍️ 🚲 🛴 ' +
        '🚨 🚔 🚍 🚘 🚖 🚡 🚠 🚟 🚃 🚋 🚝 🚄 🚅 🚈 🚂 ' +
        '🚆 🚇 ✈️ 🛫 🛬 🚁 🚀 🛸 ⛵ 🚤 🛳️ ⛴️ 🚢 ⚓ ⛽ ' +
        '🚦 🗺️ 🏔️ 🏕️ 🏖️ 🏙️ 🗽 🏰 🕌',
    ),
  },
  {
    id: 'objects',
    label: '物品',
    items: items(
      '💡 🔦 🕯️ 🧯 💰 💳 💎 ⚖️ 🧰 🔧 🔨 ⚒️ 🛠️ ⛏️ 🔩 ' +
        '⚙️ 🧱 ⛓️ 🧲 🧪 🧫 🧬 🔬 🔭 📡 💉 💊 🩹 🩺 🚪 ' +
        '🛏️ 🛋️ 🪑 🚽 🚿 🛁 🧴 🧷 🧹 🧺 🧻 🧼 🧽 🛒 🔮 ' +
        '📿 🔔 🔒 🔓 🔑 🗝️ ⏰ ⌛ ⏳ 📱 💻 ⌨️ 🖥️ 🖨️ 📷 ' +
        '📺 📻 ☎️ 📌 📎 ✂️ 📝 ✏️ 📚 📖',
    ),
  },
  {
    id: 'symbols',
    label: '符号',
    items: items(
      '❤️ 🧡 💛 💚 💙 💜 🤎 🖤 🤍 💔 ❣️ 💕 💞 💓 💗 ' +
        '💖 💘 💝 💟 ☮️ ☯️ ♻️ ⚜️ 🔱 📛 🔰 ⭕ ✅ ☑️ ✔️ ' +
        '❌ ❎ ➕ ➖ ➗ ✖️ ❓ ❔ ❕ ❗ ‼️ ⁉️ 💯 🔴 🟠 ' +
        '🟡 🟢 🔵 🟣 ⚫ ⚪ 🟥 🟦 🔶 🔷 ⚠️ 🚫 ⛔ 💬 💭 ' +
        '🗯️ ♠️ ♥️ ♦️ ♣️ #\uFE0F\u20E3 *\uFE0F\u20E3 🔟 ⚡ ⭐',
    ),
  },
]);
