import { describe, expect, it } from 'vitest';
import {
  acceptToExtensions,
  fileNameFromPath,
  inFolderOf,
  openDialogOptions,
  saveDialogOptions,
} from './fileDialogOptions';

describe('acceptToExtensions', () => {
  it.each([
    ['.qvplan,application/json', ['qvplan']],
    ['.md,.markdown,text/markdown', ['md', 'markdown']],
    ['.opml,.xml,application/xml', ['opml', 'xml']],
    ['.xmind,application/vnd.xmind.workbook,application/zip', ['xmind']],
    ['application/json,text/plain', []],
    [' .a , , ..b,c ', ['a', '.b', 'c']],
    ['', []],
  ])('%j gives %j', (accept, extensions) => {
    expect(acceptToExtensions(accept)).toEqual(extensions);
  });
});

describe('dialog options', () => {
  it('names the one open filter "Documents" for every caller', () => {
    expect(openDialogOptions('.md,.markdown,text/markdown')).toEqual({
      multiple: false,
      filters: [{ name: 'Documents', extensions: ['md', 'markdown'] }],
    });
  });

  it.each([
    ['Q3 plan.qvplan', 'QVPLAN', 'qvplan'],
    ['mind.png', 'PNG', 'png'],
    ['v1.2 report.pdf', 'PDF', 'pdf'],
    ['noextension', 'NOEXTENSION', 'noextension'],
  ])('saving %s offers one filter %s', (fileName, name, extension) => {
    expect(saveDialogOptions(fileName)).toEqual({
      defaultPath: fileName,
      filters: [{ name, extensions: [extension] }],
    });
  });
});

describe('dialog options for a document that has a file', () => {
  it('start in its folder: the open dialog at the file, the save dialog with the name beside it', () => {
    expect(openDialogOptions('.qvplan,application/json', '/home/ana/maps/plan.qvplan')).toEqual({
      multiple: false,
      filters: [{ name: 'Documents', extensions: ['qvplan'] }],
      defaultPath: '/home/ana/maps/plan.qvplan',
    });
    expect(saveDialogOptions('plan.md', '/home/ana/maps/plan.qvplan')).toEqual({
      defaultPath: '/home/ana/maps/plan.md',
      filters: [{ name: 'MD', extensions: ['md'] }],
    });
  });

  it.each([
    ['/home/ana/maps/plan.qvplan', 'x.md', '/home/ana/maps/x.md'],
    ['/plan.qvplan', 'x.md', '/x.md'],
    ['C:\\maps\\plan.qvplan', 'x.md', 'C:\\maps\\x.md'],
    ['plan.qvplan', 'x.md', 'x.md'],
  ])('%s puts %s at %s', (path, fileName, expected) => {
    expect(inFolderOf(path, fileName)).toBe(expected);
  });
});

describe('fileNameFromPath', () => {
  it.each([
    ['C:\\maps\\plan.qvplan', 'plan.qvplan'],
    ['/home/ana/maps/plan.qvplan', 'plan.qvplan'],
    ['C:\\maps/mixed\\last.md', 'last.md'],
    ['/home/ana/maps/', 'file'],
    ['C:\\maps\\', 'file'],
    ['bare.qvplan', 'bare.qvplan'],
  ])('%s is named %s', (path, name) => {
    expect(fileNameFromPath(path)).toBe(name);
  });
});
