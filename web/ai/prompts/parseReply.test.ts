import { describe, expect, it } from 'vitest';
import { cleanReplyText, parseNodeList } from './parseReply';

const fifteen = Array.from({ length: 15 }, (_, i) => `item ${i + 1}`);

describe('parseNodeList', () => {
  it.each([
    ['a fenced block tagged json', '```json\n["一", "二"]\n```', ['一', '二']],
    ['an untagged fence with prose around it', 'Here:\n```\n["a","b"]\n```\nmore ```["c"]```', ['a', 'b']],
    ['prose then a list', '好的，结果如下：["甲", "乙", "丙"] 希望有用', ['甲', '乙', '丙']],
    [
      'a bracketed word before the list, read line by line',
      '[注意] 以下：\n["a", "b"]',
      ['[注意] 以下：', '["a", "b"]'],
    ],
    ['15 JSON items, all kept', JSON.stringify(fifteen), fifteen],
    ['15 bullet lines, ten kept', fifteen.map((s) => `- ${s}`).join('\n'), fifteen.slice(0, 10)],
    ['numbers, null, blanks', '[3, null, "", "  ", " x "]', ['3', 'null', 'x']],
    ['nested lists and objects', '[["a", 1], {"k": 1}]', ['a,1', '[object Object]']],
    [
      'an object that cannot be named, among others',
      '[{"toString": 1}, [{"toString": 2}], "after"]',
      ['[object Object]', '[object Object]', 'after'],
    ],
    ['a list cut off', '["first", "sec', ['["first", "sec']],
    [
      'markers',
      '1. one\n2) two\n- three\n* four\n• five\n- 6. six\n   7. seven',
      ['one', 'two', 'three', 'four', 'five', 'six', '7. seven'],
    ],
    ['CRLF lines and blank lines', 'a\r\n\r\n  b  \r\n', ['a', 'b']],
    ['an object holding a list gives the list', '{"nodes": ["x"]}', ['x']],
    ['an object without a list, line by line', '{"a": 1}', ['{"a": 1}']],
    ['nothing', '   ', []],
    ['a link as text', '["[x](javascript:alert(1))"]', ['[x](javascript:alert(1))']],
  ])('%s', (_, reply, texts) => {
    expect(parseNodeList(reply)).toEqual(texts);
  });
});

describe('cleanReplyText', () => {
  it.each([
    ['"总结句"', '总结句'],
    ['````quoted`\'"', 'quoted'],
    [' "space before"', '"space before'],
    ['  "both spaced"  ', '"both spaced"'],
    ['「全角」', '「全角」'],
    ['“curly”', '“curly”'],
    ['line one\nline two\n', 'line one\nline two'],
    ['""', ''],
  ])('%j', (reply, text) => {
    expect(cleanReplyText(reply)).toBe(text);
  });
});
