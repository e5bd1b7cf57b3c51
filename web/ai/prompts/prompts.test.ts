import { describe, expect, it } from 'vitest';
import { docFrom } from '../../model/testing/fixtures';
import {
  buildExpandPrompt,
  buildGeneratePrompt,
  buildRewritePrompt,
  buildSummarizePrompt,
} from './buildPrompts';
import { MIND_MAP_SYSTEM_PROMPT } from './promptTexts';
import { ancestorTexts, childTexts, siblingTexts, subtreeOutline } from './topicContext';

// R > A > A1 > A2 > A3 > A4 > A5 > A6; R > S1..S12 beside A; F is floating with a child.
const chain = {
  R: ['A', 'B', 'E'],
  A: ['A1'],
  A1: ['A2'],
  A2: ['A3'],
  A3: ['A4'],
  A4: ['A5'],
  A5: ['A6'],
  F: ['F1'],
};

function mapWith(extra: Parameters<typeof docFrom>[1] = {}) {
  return docFrom(chain, { E: { text: '' }, ...extra });
}

describe('the context of a topic', () => {
  it.each([
    ['A', ['R']],
    ['A4', ['R', 'A', 'A1', 'A2', 'A3']],
    // Seven levels below the main root: the path starts at the fifth ancestor.
    ['A6', ['A1', 'A2', 'A3', 'A4', 'A5']],
    ['R', []],
    ['F', []],
    ['missing', []],
  ])('ancestors of %s', (id, texts) => {
    expect(ancestorTexts(mapWith(), id)).toEqual(texts);
  });

  it('writes "(空)" for an empty ancestor, and stops at a missing parent or after five in a cycle', () => {
    const doc = mapWith({ A1: { text: '' } });
    expect(ancestorTexts(doc, 'A2')).toEqual(['R', 'A', '(空)']);
    doc.nodes.A.parentId = 'gone';
    expect(ancestorTexts(doc, 'A2')).toEqual(['A', '(空)']);
    const cyclic = docFrom({ X: ['Y'], Y: ['X'] });
    expect(ancestorTexts(cyclic, 'X')).toEqual(['Y', 'X', 'Y', 'X', 'Y']);
  });

  it('lists the first eight non-empty siblings, skipping empty and missing ones', () => {
    const siblings = Array.from({ length: 12 }, (_, i) => `S${i + 1}`);
    const doc = docFrom({ R: ['T', ...siblings, 'ghost'] }, { S2: { text: '' } });
    delete doc.nodes.ghost;
    doc.nodes.R.children.splice(3, 0, 'ghost');
    expect(siblingTexts(doc, doc.nodes.T)).toEqual(['S1', 'S3', 'S4', 'S5', 'S6', 'S7', 'S8', 'S9']);
    expect(siblingTexts(doc, doc.nodes.R)).toEqual([]);
  });

  it('lists every non-empty child without a limit', () => {
    const kids = Array.from({ length: 15 }, (_, i) => `K${i}`);
    expect(childTexts(docFrom({ R: kids }, { K3: { text: '' } }), 'R')).toHaveLength(14);
  });

  it('outlines three levels with ten children each, in order', () => {
    const kids = Array.from({ length: 12 }, (_, i) => `K${i + 1}`);
    const doc = docFrom(
      { R: kids, K1: ['G1', 'G2'], G1: ['deep'] },
      { G2: { text: '' }, K2: { collapsed: true } },
    );
    const outline = subtreeOutline(doc, 'R', 3);
    expect(outline.split('\n').slice(0, 5)).toEqual(['- R', '  - K1', '    - G1', '    - (空)', '  - K2']);
    expect(outline).not.toContain('deep');
    expect(outline).not.toContain('K11');
    expect(outline.endsWith('  - K10\n')).toBe(true);
    expect(subtreeOutline(doc, 'R', 0)).toBe('');
    expect(subtreeOutline(doc, 'nope', 3)).toBe('');
  });
});

describe('prompts', () => {
  it('are fixed Chinese system texts joined by line feeds', () => {
    expect(MIND_MAP_SYSTEM_PROMPT).toBe(
      '你是一个思维导图助手。用户正在编辑一棵思维导图，你需要帮助扩展、生成或总结节点。\n' +
        '规则：\n' +
        '- 返回 JSON 数组，每项是一个字符串（节点文本）\n' +
        '- 只输出 JSON 数组，不要包裹代码块、不要附加解释\n' +
        '- 每个节点文本简洁，一般 3-15 个字\n' +
        '- 使用与用户相同的语言',
    );
    expect(buildSummarizePrompt(mapWith(), 'A4').system).toBe(
      '你是一个思维导图助手。用户希望你总结一棵子树的内容。\n规则：\n- 返回一个简洁的总结句（一句话，不超过 30 字）\n- 只输出总结文本，不要 JSON、不要代码块',
    );
    expect(buildRewritePrompt('x', 'formal').system).toBe(
      '你是一个文本改写助手。\n规则：\n- 只输出改写后的文本，不要附加解释\n- 保持原意不变',
    );
  });

  it('expand names the path, the siblings and the existing children', () => {
    const doc = mapWith();
    expect(buildExpandPrompt(doc, 'A')).toEqual({
      system: MIND_MAP_SYSTEM_PROMPT,
      user:
        '请为节点「A」生成 3-5 个子节点。\n上下文路径：R → A\n同级节点：B\n已有子节点（请不要重复）：A1\n\n' +
        '返回 JSON 数组，如 ["子节点1", "子节点2", "子节点3"]',
    });
  });

  it('expand of a floating topic without children sends no path, sibling or child line', () => {
    expect(buildExpandPrompt(mapWith({ F1: { text: 'leaf' } }), 'F').user).toBe(
      '请为节点「F」生成 3-5 个子节点。\n已有子节点（请不要重复）：leaf\n\n返回 JSON 数组，如 ["子节点1", "子节点2", "子节点3"]',
    );
    expect(buildExpandPrompt(mapWith(), 'F1').user).toBe(
      '请为节点「F1」生成 3-5 个子节点。\n上下文路径：F → F1\n\n返回 JSON 数组，如 ["子节点1", "子节点2", "子节点3"]',
    );
  });

  it('generate carries the trimmed instruction after the path', () => {
    expect(buildGeneratePrompt(mapWith(), 'A1', '  列出风险 \n').user).toBe(
      '当前选中节点：「A1」\n路径：R → A → A1\n\n用户指令：列出风险\n\n根据指令生成子节点，返回 JSON 数组，如 ["节点1", "节点2", ...]',
    );
    expect(buildGeneratePrompt(mapWith(), 'R', 'x').user).toBe(
      '当前选中节点：「R」\n\n用户指令：x\n\n根据指令生成子节点，返回 JSON 数组，如 ["节点1", "节点2", ...]',
    );
  });

  it('summarize sends the outline; rewrite the text with its style word', () => {
    expect(buildSummarizePrompt(mapWith(), 'A4').user).toBe(
      '请总结以下子树的核心内容：\n\n- A4\n  - A5\n    - A6\n',
    );
    expect(
      (['concise', 'formal', 'casual'] as const).map((style) => buildRewritePrompt('**粗**', style).user),
    ).toEqual([
      '请将以下文本改写得更简洁：\n「**粗**」',
      '请将以下文本改写得更正式：\n「**粗**」',
      '请将以下文本改写得更口语化：\n「**粗**」',
    ]);
  });
});
