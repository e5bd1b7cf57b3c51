import { createEditor } from './createEditor';

/** The page's editor, made once when the script loads, around the application store. */
export const appEditor = createEditor();
