// The page script. Importing the store evaluates, in dependency order, the language detection, the switch
// that turns on patch recording, and the store holding the sample in that language with its dirty rule.
import '../model';
import './styles/index.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { Root } from './Root';

const container = document.getElementById('root');
if (container) {
  createRoot(container).render(
    <StrictMode>
      <Root />
    </StrictMode>,
  );
}
