import { describe, expect, it } from 'vitest';
import { suggestedFileName } from './suggestedFileName';

describe('suggestedFileName', () => {
  it.each([
    ['', 'qvplan', 'mind.qvplan'],
    [undefined, 'qvplan', 'mind.qvplan'], // a file may lack its title
    [undefined, 'pdf', 'mind.pdf'],
    ['Q3 plan', 'qvplan', 'Q3 plan.qvplan'],
    ['Q3 plan', 'png', 'Q3 plan.png'],
    ['../../etc/passwd', 'qvplan', '.._.._etc_passwd.qvplan'],
    ['a\\b', 'md', 'a_b.md'],
    ['line\nbreak\ttab\u0000nul\u007f', 'svg', 'line_break_tab_nul_.svg'],
    ['  spaced  ', 'qvplan', '  spaced  .qvplan'],
    ['计划: 第一版', 'qvplan', '计划: 第一版.qvplan'],
  ])('%j as %s is suggested as %j', (title, extension, name) => {
    expect(suggestedFileName(title, extension)).toBe(name);
  });
});
