export const novelEditing = `
# Domina la corrección de tu novela: guía completa de técnicas de revisión

Terminar un primer borrador es algo que la mayoría de las personas que empiezan una novela nunca consiguen. También es el momento en que empieza el trabajo de verdad. El primer borrador es tú contándote la historia a ti; la revisión consiste en darle forma para un lector que no puede asomarse a tu cabeza.

La revisión funciona mejor por etapas, de las cuestiones más grandes a las más pequeñas. Corregir comas en un capítulo que después vas a eliminar es tiempo perdido, y pulir una escena antes de saber si la trama se sostiene es la forma más habitual de quedarse atrapado en una corrección sin fin. Esta guía recorre las etapas en orden, con las técnicas que hacen que cada pasada cuente.

## Etapa 0: deja reposar el texto

Guarda el borrador en un cajón. Dos semanas es el mínimo; seis, mejor. Necesitas distancia para leer el libro como lo leería un desconocido, para ver lo que está en la página y no lo que querías poner.

Aprovecha ese tiempo:

- **Empieza otra cosa:** un relato, la documentación del próximo libro, cualquier cosa que ocupe el rincón de la cabeza que ocupaba la novela.
- **Ten a mano un archivo de notas:** las ideas sobre el borrador llegarán igual. Apúntalas y no las apliques todavía.
- **Haz una copia de seguridad:** antes de tocar nada, guarda una versión del primer borrador terminado a la que siempre puedas volver.

## Etapa 1: la lectura completa

Lee el borrador entero en el menor número de sesiones posible, y a ser posible en un formato distinto de aquel en que lo escribiste. Expórtalo como PDF o como libro electrónico y léelo en una tableta: el cambio de forma engaña al cerebro para que lea en lugar de recordar.

No corrijas nada durante esta lectura. Toma notas, y que sean breves:

- ¿Dónde te aburriste?
- ¿Dónde te perdiste?
- ¿Qué personajes estaban vivos y cuáles parecían parte del mobiliario?
- ¿Dónde te sorprendió el libro, para bien?

Al terminar, escribe un párrafo sobre de qué trata el libro. No el argumento: el corazón. Ese párrafo guiará todas las decisiones que vengan después.

## Etapa 2: la revisión estructural

La revisión estructural se ocupa de las piezas grandes: trama, arcos de los personajes, ritmo, punto de vista. Es la etapa más exigente y la que más a menudo se saltan los autores, porque puede suponer reescribir capítulos enteros.

### Haz un esquema inverso

Recorre el borrador capítulo a capítulo y anota, en una o dos líneas, lo que ocurre de verdad, no lo que habías planeado. Después añade:

1. **El propósito de cada capítulo.**
   - ¿Qué perdería la historia sin él?
2. **El personaje del punto de vista y su objetivo en el capítulo.**
   - Si no eres capaz de nombrar un objetivo, puede que el capítulo vaya a la deriva.
3. **El cambio al final del capítulo.**
   - Información, relaciones, lo que está en juego: algo tiene que moverse.

Vista como lista, la novela revela su forma: la parte central que se hunde, la subtrama que desaparece durante diez capítulos, los dos capítulos que hacen el mismo trabajo.

### Revisa los arcos

Para cada personaje principal, sigue su arco a lo largo del esquema inverso. ¿Dónde empieza el cambio, dónde gira, dónde se completa? Si la transformación de un personaje ocurre fuera de la página, o de golpe en el último capítulo, ya sabes dónde hay trabajo.

### Ajusta el ritmo

Los problemas de ritmo suelen asomar en la lectura completa como aburrimiento o como prisa. Busca:

- **Partes centrales que se hunden:** tramos largos en los que no sube lo que está en juego.
- **Finales precipitados:** el clímax resuelto en una página después de trescientas de preparación.
- **Momentos repetidos:** el mismo tipo de escena, la discusión, la persecución, la revelación, dos veces y con el mismo resultado.

Los remedios habituales son cortar, fusionar y subir lo que está en juego; rara vez, añadir.

## Etapa 3: la revisión de escenas

Cuando la estructura se sostenga, ve escena a escena. Cada una debería tener:

- **Un objetivo:** alguien quiere algo.
- **Un conflicto:** algo se interpone.
- **Un desenlace:** la escena termina de forma distinta a como empezó.

Las escenas a las que les falta alguno de los tres no siempre están mal (una escena tranquila después de una batalla puede ser un respiro deliberado), pero deben ser una elección, no un descuido. Márcalas en el esquema inverso y decide, una por una, si se ganan su sitio.

Empieza cada escena lo más tarde posible y termínala lo antes posible. Comprueba que el lugar queda claro en el primer párrafo, que el punto de vista no se despista y que la temperatura emocional cambia.

## Etapa 4: la corrección de estilo

Ahora, las frases. La corrección de estilo va de ritmo, claridad y voz.

### Qué buscar

- **Verbos filtro:** «vio», «sintió», «notó». Casi siempre puedes quitar el filtro y mostrar directamente lo que se ve o se siente.
- **Verbos débiles apuntalados con adverbios:** «caminó despacio» quizá sea «se arrastró», «paseó» o «avanzó a hurtadillas», y cada uno dice algo distinto.
- **Repeticiones:** la misma palabra dos veces en un párrafo, la misma estructura de frase tres veces seguidas.
- **Muletillas:** todo autor tiene las suyas. «Entonces», «de repente», «realmente» o «un poco» son de las más comunes. Busca las tuyas y elimina la mayoría.
- **Gerundios y pasivas en cadena:** el español los tolera peor de lo que parece; una frase con tres gerundios pide otra forma.
- **Claridad:** si una frase necesita una segunda lectura, necesita una segunda versión.

### Lee en voz alta

Leer en voz alta es la técnica de corrección más eficaz que existe. El oído capta lo que el ojo perdona: ritmos torpes, rimas involuntarias, diálogos que nadie diría, frases que se quedan sin aire.

## Etapa 5: las opiniones ajenas

En algún momento necesitas otros lectores. Elige bien el momento: después de la revisión estructural, para que no te señalen problemas que ya conoces, y antes del pulido final, para no invertir esfuerzo en una prosa que quizá cambie.

> Los lectores suelen acertar en que algo falla, y a menudo se equivocan en qué es o en cómo arreglarlo.

- **Compañeros de escritura:** otros autores que leen fijándose en el oficio.
- **Lectores beta:** lectores de tu género que te dirán dónde perdieron el interés.
- **Lectores expertos o de sensibilidad:** para comunidades o temas sobre los que escribes desde fuera.

Busca patrones. La queja de un lector es una opinión; tres lectores que tropiezan en el mismo capítulo son un hecho.

## Etapa 6: corrección ortotipográfica y de pruebas

Las últimas pasadas se ocupan de la corrección: gramática, ortografía, puntuación, coherencia.

### Coherencia

Las novelas largas crían incoherencias: los ojos de un personaje cambian de color, un pueblo se escribe de dos maneras, un martes se convierte en jueves. Mantén una hoja de estilo con nombres, grafías, edades y fechas clave o, mejor aún, una biblia de la historia que puedas consultar deprisa. En Tovik, las fichas de personajes, las ubicaciones y una línea de tiempo o un calendario guardan esos datos, y una mención en el texto te lleva directamente a la ficha.

### Corrección de pruebas

Deja la corrección de pruebas para el final, cuando todo lo demás haya dejado de moverse. Vuelve a cambiar la fuente o el formato, lee despacio y, si puedes, pide a otra persona una última pasada. Siempre se te escaparán errores en tu propio texto, porque lees lo que querías escribir.

## Un calendario de revisión que funciona

A muchos autores les resulta más fácil revisar con un plan que a ojo. Para una novela de 90.000 palabras, el calendario podría ser este:

1. **Semanas 1 y 2: lectura completa y esquema inverso.**
   - Ningún cambio en el texto, solo notas.
2. **Semanas 3 a 6: revisión estructural.**
   - Corta, fusiona y reescribe capítulos hasta que el esquema se sostenga.
3. **Semanas 7 a 10: revisión de escenas y de estilo.**
   - Fíjate una cantidad constante de capítulos al día, no de horas.
4. **Semanas 11 a 14: lectores beta.**
   - Trabaja en otra cosa mientras leen.
5. **Semanas 15 y 16: últimos cambios, corrección ortotipográfica y de pruebas.**
   - Atiende los patrones de las opiniones recibidas y después pule.

Ajusta las cifras a tu vida. Lo importante es el orden, y una meta que se vea.

## Listas de comprobación para corregirte

Las listas mantienen honesta una revisión larga. Usa una en cada pasada y resiste la tentación de arreglarlo todo a la vez.

#### Estructura

- ¿Llega el incidente incitador lo bastante pronto?
- ¿Termina cada acto con un cambio que el protagonista ya no puede deshacer?
- ¿Tiene cada subtrama un principio, un giro y un final?
- ¿Nace el clímax de una decisión del protagonista?

#### Personajes

- ¿Quiere algo cada personaje principal en cada escena en la que aparece?
- ¿Puedes seguir cada arco a través de al menos tres momentos visibles?
- ¿Tienen vida los secundarios más allá de servir al protagonista?

#### Prosa

- ¿Has buscado tus muletillas?
- ¿Deja claro cada capítulo desde el principio quién, dónde y cuándo?
- ¿Se gana su sitio cada réplica de diálogo?

## Trabajar con un profesional

Si contratas a alguien, ten claro qué tipo de corrección necesitas. La **edición de desarrollo** trabaja la estructura y los personajes; la **corrección de estilo**, la prosa; la **corrección ortotipográfica**, la norma y la coherencia; y la **corrección de pruebas**, el texto ya maquetado. Contratarlas en el orden equivocado sale caro: un capítulo impecablemente corregido que después desaparece en la edición de desarrollo es dinero gastado dos veces. Envía el borrador más limpio que puedas, explica qué te preocupa y pide una muestra antes de comprometerte.

## Protege tus borradores mientras revisas

Revisar es, por naturaleza, destructivo. Cortarás escenas que después querrás recuperar. Trabaja de forma que siempre se pueda deshacer:

- Guarda copias fechadas de cada borrador importante.
- Mueve las escenas cortadas a un archivo aparte en lugar de borrarlas.
- Usa herramientas que guarden historial. La página de datos de Tovik muestra los cambios de los últimos 30 días en cada capítulo y permite restaurar una versión anterior, y un proyecto entero puede guardarse como archivo de copia de seguridad antes de una gran reestructuración.

## Saber cuándo parar

Ninguna novela es perfecta. Llega un punto en que los cambios ya no mejoran el libro, solo lo hacen distinto. Cuando tus correcciones empiezan a cambiar una palabra aceptable por otra y ya has atendido las notas de tus lectores beta, ha llegado el momento de enviar el libro, o de empezar el siguiente.

---

*¿Listo el borrador para convertirse en novela? [Abre tu manuscrito en Tovik](/login) y empieza la revisión con tus capítulos, tus notas y tu historial en un mismo lugar.*
`;
