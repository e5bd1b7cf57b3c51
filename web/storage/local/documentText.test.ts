import { describe, expect, it, vi } from 'vitest';
import * as json from '../../model/documentJson';
import { docFrom } from '../../model/testing/fixtures';
import { documentText } from './documentText';

describe('documentText', () => {
  it('serialises a document once within a task, and afresh for a new document or a later task', async () => {
    const serialize = vi.spyOn(json, 'serializeDocument');
    const doc = docFrom({ root: ['a'] });
    const edited = { ...doc, title: 'edited' };
    expect(documentText(doc)).toBe(json.serializeDocument(doc));
    serialize.mockClear();
    expect(documentText(doc)).toBe(documentText(doc));
    expect(serialize).not.toHaveBeenCalled();
    expect(documentText(edited)).toContain('"title": "edited"');
    expect(serialize).toHaveBeenCalledTimes(1);
    await Promise.resolve();
    documentText(edited);
    expect(serialize).toHaveBeenCalledTimes(2);
    serialize.mockRestore();
  });
});
