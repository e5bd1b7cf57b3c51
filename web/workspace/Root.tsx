import { EditorProvider } from '../canvas/editor/EditorContext';
import { App } from './App';
import { appEditor } from './editor/appEditor';

/** The mounted component: the application root, handed the page's one editor. */
export function Root() {
  return (
    <EditorProvider editor={appEditor}>
      <App />
    </EditorProvider>
  );
}
