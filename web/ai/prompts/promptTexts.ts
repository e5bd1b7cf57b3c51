// The assistant's fixed prompt texts. They are the same whatever language the interface speaks; the
// model is told to answer in the user's own.

export const EMPTY_TOPIC_TEXT = '(空)';

export const MIND_MAP_SYSTEM_PROMPT = [
  '你是一个思维导图助手。用户正在编辑一棵思维导图，你需要帮助扩展、生成或总结节点。',
  '规则：',
  '- 返回 JSON 数组，每项是一个字符串（节点文本）',
  '- 只输出 JSON 数组，不要包裹代码块、不要附加解释',
  '- 每个节点文本简洁，一般 3-15 个字',
  '- 使用与用户相同的语言',
].join('\n');

export const SUMMARIZE_SYSTEM_PROMPT = [
  '你是一个思维导图助手。用户希望你总结一棵子树的内容。',
  '规则：',
  '- 返回一个简洁的总结句（一句话，不超过 30 字）',
  '- 只输出总结文本，不要 JSON、不要代码块',
].join('\n');

export const REWRITE_SYSTEM_PROMPT = [
  '你是一个文本改写助手。',
  '规则：',
  '- 只输出改写后的文本，不要附加解释',
  '- 保持原意不变',
].join('\n');

export const PATH_SEPARATOR = ' → ';
export const LIST_SEPARATOR = '、';

export const EXPAND_TEXTS = {
  ask: (text: string) => `请为节点「${text}」生成 3-5 个子节点。`,
  path: '上下文路径：',
  siblings: '同级节点：',
  children: '已有子节点（请不要重复）：',
  example: '返回 JSON 数组，如 ["子节点1", "子节点2", "子节点3"]',
};

export const GENERATE_TEXTS = {
  current: (text: string) => `当前选中节点：「${text}」`,
  path: '路径：',
  instruction: '用户指令：',
  example: '根据指令生成子节点，返回 JSON 数组，如 ["节点1", "节点2", ...]',
};

export const SUMMARIZE_ASK = '请总结以下子树的核心内容：';

export type RewriteStyle = 'concise' | 'formal' | 'casual';

export const REWRITE_STYLE_WORDS: Readonly<Record<RewriteStyle, string>> = {
  concise: '更简洁',
  formal: '更正式',
  casual: '更口语化',
};

export const rewriteAsk = (style: RewriteStyle, text: string) =>
  `请将以下文本改写得${REWRITE_STYLE_WORDS[style]}：\n「${text}」`;
