export const bestWritingSoftware = `
# El mejor software de escritura en 2026: guía comparativa completa para autores

Cada pocos meses alguien vuelve a preguntar en algún foro de escritores: *¿con qué programa escribo mi novela?* La respuesta honesta es que el programa importa menos que la costumbre de sentarse a escribir, pero una herramienta equivocada puede hacer que un proyecto largo pese más de la cuenta. Una fantasía de 120.000 palabras con cuatro narradores, dos calendarios inventados y un mapa no le pide a un programa lo mismo que una novela corta contemporánea y bien ceñida.

Esta guía no proclama un ganador. Repasa lo que ofrece hoy el software de escritura, agrupa las opciones en cuatro tipos de herramienta, las compara y termina con un método para elegir según tu manera de trabajar. Nosotros hacemos Tovik, así que de Tovik hablamos con detalle y del resto de herramientas en términos generales: los productos cambian a menudo, y la única fuente fiable sobre lo que hace una aplicación concreta es su propia documentación.

## Qué hace hoy el software de escritura

Casi todas las herramientas que usan los novelistas cubren alguna combinación de cinco tareas. Saber cuáles necesitas de verdad es la mitad de la decisión.

### Redactar

La tarea básica: un lugar cómodo donde poner las palabras. Eso significa un guardado fiable, un formato que no estorbe, un contador de palabras y, a ser posible, un modo que lo oculte todo salvo la página. Casi cualquier herramienta sirve para redactar; las diferencias están en la comodidad y en lo que ocurre cuando algo falla.

### Organizar un manuscrito largo

Una novela es demasiado larga para manejarla en un único documento sin sufrir. Las herramientas que se toman en serio la estructura permiten dividir el libro en capítulos o escenas, verlos como un esquema y guardar una sinopsis o unas notas junto a cada parte.

### Llevar la cuenta de un mundo

Nombres, edades, el color de unos ojos, la distancia entre dos ciudades, el año en que murió el viejo rey. Hay quien lo guarda todo en la cabeza o en un cuaderno, y hay quien quiere una *biblia de la historia* con una página para cada personaje y cada lugar, y enlaces entre ellas.

### Trabajar con otras personas

Coautores, editores, compañeros de taller y lectores beta necesitan ver el texto, y algunos, cambiarlo. La edición simultánea, los comentarios, los roles y las invitaciones varían muchísimo de una herramienta a otra.

### Sacar el libro del programa

Tarde o temprano el manuscrito sale del programa: como archivo de Word para una agencia, como PDF para un lector, como EPUB para un lector electrónico. Lo bien que exporte una herramienta decide cuánto tendrás que reformatear al final.

## Cuatro tipos de herramienta

### Procesadores de texto generalistas

Procesadores como Microsoft Word o Google Docs son el punto de partida de casi todos los escritores, y muchos nunca los abandonan. Están pensados para documentos de todo tipo, no para novelas en particular. Sus puntos fuertes son la familiaridad, el formato y, en los que funcionan en la nube, la facilidad para compartir. Su punto débil para un novelista es la estructura: un documento de trescientas páginas cuesta de recorrer, y la biblia de la historia acaba en archivos aparte o en ninguna parte.

### Organizadores de manuscritos

Las aplicaciones pensadas expresamente para manuscritos largos, como Scrivener, tratan el libro como un conjunto de piezas que se pueden reordenar, esquematizar y compilar en un archivo final. Encajan con quien escribe en desorden o reestructura mucho. Suelen ser programas de escritorio con muchas opciones y una curva de aprendizaje más pronunciada.

### Wikis de worldbuilding

Las herramientas tipo wiki se centran en el mundo más que en la prosa: artículos sobre lugares, pueblos e historias, enlazados entre sí, a menudo con mapas y cronologías. Encajan con autores para quienes el mundo es un proyecto tan grande como la historia, y normalmente se combinan con otro programa para redactar.

### Espacios de trabajo integrales

Es la categoría de Tovik: el manuscrito y la biblia de la historia en un mismo proyecto, de modo que un personaje mencionado en el capítulo doce está a un clic de su ficha. Tovik reúne un editor de capítulos con personajes, ubicaciones, objetos, lore, una enciclopedia, dosieres de investigación, arcos narrativos, árboles de relaciones, líneas de tiempo, calendarios personalizados, un tablero de ideas, un atlas de mapas con chinchetas y una biblioteca de archivos. Funciona en el navegador y como aplicación de escritorio que sigue trabajando sin conexión, y exporta a DOCX, PDF, EPUB y Markdown.

## Comparativa de funciones

La tabla valora para qué suele estar pensado cada *tipo* de herramienta, de ✓ (se puede hacer, con algo de esfuerzo) a ✓✓✓✓ (uno de sus puntos fuertes); ✗ indica que ese tipo de herramienta no está pensado para esa tarea. Dentro de cada categoría los productos difieren, así que toma las columnas como punto de partida y consulta la documentación de cualquier aplicación que estés valorando.

| Necesidad | Tovik | Procesadores de texto | Organizadores de manuscritos | Wikis de worldbuilding |
|---|---|---|---|---|
| Redactar prosa larga | ✓✓✓ | ✓✓✓✓ | ✓✓✓✓ | ✓ |
| Esquema de capítulos | ✓✓ | ✓ | ✓✓✓✓ | ✗ |
| Fichas de personajes y lugares | ✓✓✓✓ | ✗ | ✓✓ | ✓✓✓✓ |
| Fichas enlazadas desde el texto | ✓✓✓ | ✗ | ✓✓ | ✓✓✓ |
| Mapas con chinchetas | ✓✓✓ | ✗ | ✗ | ✓✓✓ |
| Líneas de tiempo y calendarios propios | ✓✓✓ | ✗ | ✓ | ✓✓✓ |
| Escritura simultánea a varias manos | ✓✓✓ | ✓✓✓ | ✗ | ✓✓ |
| Historial de versiones | ✓✓ | ✓✓✓ | ✓✓ | ✓✓ |
| Trabajo sin conexión | ✓✓ | ✓✓✓ | ✓✓✓✓ | ✓ |
| Exportación para envíos (DOCX, PDF) | ✓✓✓ | ✓✓✓✓ | ✓✓✓✓ | ✓ |
| Exportación a libro electrónico (EPUB) | ✓✓ | ✓ | ✓✓✓ | ✗ |

Unas notas sobre la columna de Tovik, ya que de ella podemos hablar con precisión:

- **Esquema de capítulos:** Tovik muestra los capítulos como tarjetas con sus primeras líneas y su número de palabras, y los arcos narrativos enlazan sus hitos con capítulos. No permite reordenar capítulos arrastrándolos.
- **Sin conexión:** la aplicación de escritorio guarda una copia local de tu espacio de trabajo y pone en cola los cambios mientras no hay red; la versión de navegador necesita conexión.
- **Historial de versiones:** la página de datos muestra los cambios de los últimos 30 días en capítulos y fichas de la biblia, y permite restaurar cualquiera de ellos. Además, un proyecto entero puede guardarse como copia de seguridad en un archivo ZIP.
- **Exportación:** DOCX, PDF, EPUB y Markdown. No hay exportación a HTML, y el libro electrónico resultante es deliberadamente sencillo.

## Cómo elegir según lo que necesitas

### Si sobre todo redactas y envías

Si tu proceso es lineal, llevas las notas en la cabeza y el producto final es un archivo de Word para una agencia, es difícil superar a un procesador de textos. Aprende a usar sus estilos y su panel de navegación, mantén un archivo por libro y haz copias de seguridad.

### Si tu libro es largo y de estructura compleja

Varias líneas temporales, puntos de vista que se alternan, una parte central que piensas reconstruir dos veces: te conviene una herramienta que muestre la forma del libro. Un organizador de manuscritos brilla a la hora de reordenar; un espacio integral como Tovik añade arcos cuyos hitos apuntan a capítulos, para ver qué hilos sostiene cada uno.

### Si tu mundo es más grande que tu libro

Autores de sagas, de fantasía y de ciencia ficción, cualquiera con una historia inventada: la biblia acabará desbordando un archivo de notas. Una wiki te da profundidad; Tovik te da la biblia y el manuscrito en el mismo sitio, con menciones que los enlazan y un calendario capaz de contar los meses que tu mundo se ha inventado.

### Si escribes con otras personas

Los coautores necesitan edición simultánea y roles claros. Los procesadores en la nube son fuertes en esto. Tovik permite que varias personas escriban a la vez en el mismo capítulo y comparte los proyectos con roles de propietario, editor y lector, mediante invitación, enlace o página pública.

### Si escribes lejos de una conexión fiable

Trenes, casas de campo, cafeterías con una wifi pésima: elige un programa de escritorio o una herramienta cuya versión de escritorio funcione sin conexión. Comprueba qué pasa con los cambios que haces sin red y cómo se envían después.

## Cambiar de herramienta

Muchos autores cambian de programa al menos una vez a lo largo de un libro, a menudo cuando el borrador se les queda grande en la herramienta en la que nació. La mudanza sale bien si se planifica.

- **Muévete capítulo a capítulo:** casi todas las herramientas de escritura importan documentos de Word o texto plano. Tovik importa archivos DOCX, PDF y de texto a un capítulo, así que el manuscrito puede llegar de capítulo en capítulo mientras compruebas cada uno.
- **Reconstruye la biblia con intención:** pasar las notas de un sitio a otro es una oportunidad para ordenarlas. Empieza por los personajes y lugares que aparecen en los próximos capítulos que vas a escribir.
- **Deja el proyecto antiguo en solo lectura:** no edites en dos sitios a la vez. Exporta una copia final desde la herramienta antigua y guárdala con tus copias de seguridad.
- **Revisa el formato al final, no al principio:** las cursivas y los saltos de escena importan; las fuentes y los márgenes pueden esperar a la exportación.

## Preguntas frecuentes

#### ¿Necesito un programa especial para escribir una novela?

No. Muchas novelas de éxito se escribieron con lo que su autor tenía a mano. Las herramientas especializadas ayudan sobre todo cuando un proyecto se vuelve largo, complejo o compartido, que es justo cuando tenerlo todo en la cabeza empieza a costar más que aprender a usar una herramienta.

#### ¿Es seguro guardar un manuscrito en internet?

Depende del servicio y de tus propias costumbres. Busca almacenamiento privado, reglas de acceso claras, un historial de cambios y una forma de exportarlo todo. Y aun así, haz tus propias copias: una en un servicio y otra en un disco que controles tú es un buen mínimo.

#### ¿Puedo usar más de una herramienta?

Sí, y muchos autores lo hacen: un cuaderno para las ideas, un programa para redactar y otro para el mundo. El precio es mantenerlos sincronizados. Un espacio de trabajo integral existe para ahorrarte ese precio; que compense depende de cuánto se necesiten mutuamente tu biblia y tu manuscrito.

#### ¿Y las funciones de inteligencia artificial?

Algunas herramientas ofrecen ya ayuda a la escritura con IA. Pienses lo que pienses de ella, lee cómo trata cada servicio tu texto. Tovik no entrena modelos de IA con tu obra y no tiene funciones de escritura con IA.

## Preguntas antes de decidirte

- **¿Puedo sacar mi obra?** Exportar al menos a DOCX y a un formato de texto plano debería ser lo mínimo. Pruébalo con un capítulo real antes de escribir un libro entero.
- **¿Dónde se guardan mis datos?** ¿En tu disco, en los servidores del fabricante o en un servidor que gestionas tú? Lee la política de privacidad, sobre todo en lo que respecta al entrenamiento de modelos de IA.
- **¿Qué pasa si dejo de pagar o el producto desaparece?** Los formatos abiertos y las copias de seguridad periódicas son tu seguro.
- **¿Cuánto cuesta aprender a usarlo?** Una potencia que nunca llegas a dominar es lastre, no potencia.
- **¿Encaja con mi forma de trabajar?** Una herramienta que te obliga a planificar cuando tú descubres la historia escribiendo acabará abandonada en el capítulo tres.

## Una forma sensata de probar un programa

Dale a cada candidato dos semanas con un proyecto real, no una tarde con una página en blanco.

1. **Importa algo que ya hayas escrito.**
   - Al menos tres capítulos, para que las funciones de estructura tengan algo que mostrar.
   - Comprueba que las cursivas, los saltos de escena y los títulos sobreviven.
2. **Monta una pequeña biblia de la historia.**
   - Crea cinco personajes y tres lugares, cada uno con su imagen.
   - Enlázalos desde el texto y mira cuánto tardas en volver a ellos.
3. **Escribe durante una semana.**
   - Fíjate en los roces: el guardado, las distracciones, lo que tardas en encontrar una escena.
4. **Exporta y abre el resultado en otro programa.**
   - Envía el archivo a alguien con otro dispositivo, como harías con una editorial.

> El mejor software de escritura es el que desaparece mientras escribes y sigue ahí, con todo en orden, cuando paras.

Elijas lo que elijas, el libro se escribe frase a frase. Quédate con la herramienta que te haga más fácil la siguiente.

---

*¿Quieres un espacio donde tu manuscrito y tu mundo vivan juntos? [Empieza tu proyecto en Tovik](/login) y escribe hoy tu primer capítulo.*
`;
